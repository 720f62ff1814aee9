pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// The large-picture dialog: one picture 500 high in its own proportions, no buttons, not
// modal; a click outside closes it, and a closed dialog is gone.
Dialog {
    id: dialog

    property alias source: image.source

    objectName: "big_picture_dialog"
    title: "查看大图"
    modal: false
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    anchors.centerIn: parent
    onClosed: dialog.destroy()

    Image {
        id: image
        objectName: "big_picture"
        height: 500
        // A very wide picture is narrowed to the window and keeps its proportions inside.
        width: Math.min(status === Image.Ready && implicitHeight > 0
                        ? height * implicitWidth / implicitHeight : height,
                        dialog.parent ? dialog.parent.width - 100 : 800)
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        sourceSize.height: 1000
    }
}
