pragma ComponentBehavior: Bound
import QtQuick
import Loomhaven
import QtQuick.Controls

// Asks before logging out; both answers go to the application.
Dialog {
    id: dialog

    required property App app

    objectName: "logout_dialog"
    title: "TIPS"
    modal: true
    closePolicy: Popup.NoAutoClose
    visible: app.logoutDialogOpen

    Label {
        text: "确定要退出登录吗？"
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        Button {
            objectName: "logout_yes"
            text: "Yes"
            font.capitalization: Font.MixedCase
            flat: true
            onClicked: dialog.app.handleClose(true)
        }
        Button {
            objectName: "logout_no"
            text: "No"
            font.capitalization: Font.MixedCase
            flat: true
            onClicked: dialog.app.handleClose(false)
        }
    }
}
