pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Loomhaven.Views

// A picture that is itself a button: a click opens its menu of copy, save and view large,
// every item acting on this button's own picture. The picture's width fills the face; a
// tall picture is cut above and below, a wide one leaves room. The picture is shown from
// `pictureSource` (its web address, or the file kept for it); copy and save act on the
// web address.
AbstractButton {
    id: face

    required property string picture
    required property string pictureSource
    required property string saveName
    required property ImageActions actions
    // The colour around the face, painted over its corners to round them.
    property color backdrop: "white"

    objectName: "picture_button"
    implicitWidth: 300
    implicitHeight: 300
    padding: 0
    hoverEnabled: true
    ToolTip.visible: hovered
    ToolTip.delay: 500
    ToolTip.text: "显示操作"

    function copyLink() { face.actions.copyLink(face.picture) }
    function savePicture() { face.actions.savePicture(face.picture, face.saveName) }
    function showLarge() { face.actions.showLarge(face.picture, face.pictureSource, face) }

    // The menu is made on demand: the picture wall may hold thousands of faces.
    function openMenu() {
        const menu = menuComponent.createObject(face) as Menu
        menu.popup()
        return menu
    }

    onClicked: face.openMenu()

    Component {
        id: menuComponent
        Menu {
            id: menu
            objectName: "image_menu"
            onClosed: menu.destroy()
            MenuItem { text: "复制图片链接"; onTriggered: face.copyLink() }
            MenuItem { text: "保存图片"; onTriggered: face.savePicture() }
            MenuItem { text: "查看大图"; onTriggered: face.showLarge() }
        }
    }

    contentItem: Item {
        clip: true

        Image {
            objectName: "picture"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            height: status === Image.Ready && implicitWidth > 0
                    ? width * implicitHeight / implicitWidth : parent.height
            source: face.pictureSource
            asynchronous: true
            // Decoded no larger than shown: a wall of big photographs stays small.
            sourceSize.width: 600
        }

        // Rounded corners without a shader: the inner edge of this border has radius 10.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -10
            radius: 20
            color: "transparent"
            border.width: 10
            border.color: face.backdrop
        }
    }
}
