pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Loomhaven.Views

// A year in review over the summary: "返回" goes back to it, "保存为图片" draws the review
// at the picture's width, out of sight, and hands the drawing to the model.
Item {
    id: page

    required property YearReviewModel model
    signal back()

    // For tests: the drawing the last "保存为图片" made, and the height of the copy it was
    // drawn from once drawn (the two differ when the copy was drawn before it was laid out).
    property size lastImageSize
    property real lastCopyHeight

    // The copy for the picture is made only now, with its pictures loaded; it is drawn
    // after the next frame, once laid out at the picture's width, and then dropped.
    function saveImage() {
        const copy = shareCopy.createObject(page)
        const window = page.Window.window
        const draw = function () {
            window.frameSwapped.disconnect(draw)
            copy.grabToImage(function (result) {
                page.lastImageSize = Qt.size(result.image.width, result.image.height)
                page.lastCopyHeight = copy.height
                page.model.saveImage(result.image)
                copy.destroy()
            })
        }
        window.frameSwapped.connect(draw)
        window.update()
    }

    Rectangle {
        anchors.fill: parent
        color: "#F5F5F5"
    }

    RowLayout {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        Button {
            objectName: "review_back"
            text: "返回"
            flat: true
            onClicked: page.back()
        }
        Item { Layout.fillWidth: true }
        Button {
            objectName: "review_save_image"
            text: "保存为图片"
            highlighted: true
            onClicked: page.saveImage()
        }
    }

    Flickable {
        objectName: "review_flickable"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.topMargin: 8
        clip: true
        contentHeight: shown.implicitHeight + 20
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        YearReviewContent {
            id: shown
            x: 10
            width: parent.width - 20
            model: page.model
        }
    }

    // The picture's copy lies far outside the window, where nothing shows it.
    Component {
        id: shareCopy
        Rectangle {
            x: -100000
            width: page.model.imageWidth
            height: shareContent.implicitHeight + 48
            color: "#F5F5F5"
            YearReviewContent {
                id: shareContent
                x: 24
                y: 24
                width: parent.width - 48
                model: page.model
                picturesAtOnce: true
            }
        }
    }
}
