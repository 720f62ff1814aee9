pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// The large-picture dialog: one picture 500 high in its own proportions, no buttons, not
// modal; a click outside closes it, and a closed dialog is gone.
Dialog {
    id: dialog

    property alias source: image.source
    // The widest the picture may be shown; a wider one is narrowed, keeping its proportions.
    property real maximumWidth: 1000
    readonly property real shownWidth: Math.min(
        image.status === Image.Ready && image.implicitHeight > 0
            ? 500 * image.implicitWidth / image.implicitHeight : 500,
        dialog.maximumWidth)

    objectName: "big_picture_dialog"
    title: "查看大图"
    modal: false
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    anchors.centerIn: parent
    // Sized by the picture as shown, not by the size it was decoded at.
    contentWidth: dialog.shownWidth
    contentHeight: 500
    onClosed: dialog.destroy()

    Image {
        id: image
        objectName: "big_picture"
        width: dialog.shownWidth
        height: 500
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        sourceSize.height: 1000
    }
}
