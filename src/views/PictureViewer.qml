pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Loomhaven.Views

// A post's pictures over the whole window, one at a time: the arrow keys, the buttons at
// the sides or a swipe go through them in turn, Esc (or "关闭") closes. "保存图片" and
// "复制图片" act on the picture shown. Pictures are maps of "thumbnail", "full",
// "address" and "saveName" (see the cards' rows).
Popup {
    id: viewer

    required property ImageActions actions
    property var pictures: []
    property int index: 0
    readonly property var shown: viewer.pictures.length > 0 ? viewer.pictures[viewer.index] : null
    // The saved file at its own size; without one, the thumbnail's source; empty when the
    // picture can be shown from nowhere.
    readonly property string shownSource: viewer.shown
        ? (viewer.shown.full !== "" ? viewer.shown.full : viewer.shown.thumbnail) : ""

    function show(pictures: var, index: int) {
        viewer.pictures = pictures
        viewer.index = Math.max(0, Math.min(index, pictures.length - 1))
        viewer.open()
    }
    function step(by: int) {
        if (viewer.pictures.length > 0)
            viewer.index = (viewer.index + by + viewer.pictures.length) % viewer.pictures.length
    }

    objectName: "picture_viewer"
    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 800
    height: parent ? parent.height : 600
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { color: "#E6000000" }

    FocusScope {
        anchors.fill: parent
        focus: true
        Keys.onLeftPressed: viewer.step(-1)
        Keys.onRightPressed: viewer.step(1)

        Image {
            id: picture
            objectName: "viewer_picture"
            anchors.fill: parent
            anchors.margins: 60
            anchors.bottomMargin: 80
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            source: viewer.shownSource
            sourceSize.width: 2048
            sourceSize.height: 2048
        }

        BusyIndicator {
            anchors.centerIn: parent
            running: picture.status === Image.Loading
            visible: running
        }

        Label {
            anchors.centerIn: parent
            visible: viewer.shown !== null && viewer.shownSource === ""
            text: "这张图片尚未保存到本地"
            color: "white"
            font.pixelSize: 16
        }

        // A swipe: a drag across a fifth of the width goes to the next or the last picture.
        DragHandler {
            id: swipe
            target: null
            xAxis.enabled: true
            yAxis.enabled: false
            onActiveChanged: {
                if (active)
                    return
                const moved = swipe.centroid.position.x - swipe.centroid.pressPosition.x
                if (Math.abs(moved) > viewer.width / 5)
                    viewer.step(moved < 0 ? 1 : -1)
            }
        }

        RoundButton {
            objectName: "viewer_previous"
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            visible: viewer.pictures.length > 1
            text: "<"
            onClicked: viewer.step(-1)
        }
        RoundButton {
            objectName: "viewer_next"
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            visible: viewer.pictures.length > 1
            text: ">"
            onClicked: viewer.step(1)
        }

        RowLayout {
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 20
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 16

            Label {
                objectName: "viewer_position"
                text: (viewer.index + 1) + " / " + viewer.pictures.length
                color: "white"
                font.pixelSize: 14
            }
            Button {
                objectName: "viewer_save"
                text: "保存图片"
                font.capitalization: Font.MixedCase
                enabled: viewer.shown !== null && viewer.shown.address !== ""
                onClicked: viewer.actions.savePicture(viewer.shown.address, viewer.shown.saveName)
            }
            Button {
                objectName: "viewer_copy"
                text: "复制图片"
                font.capitalization: Font.MixedCase
                enabled: viewer.shown !== null && viewer.shown.address !== ""
                onClicked: viewer.actions.copyPicture(viewer.shown.address, viewer.shownSource)
            }
            Button {
                objectName: "viewer_close"
                text: "关闭"
                font.capitalization: Font.MixedCase
                onClicked: viewer.close()
            }
        }
    }
}
