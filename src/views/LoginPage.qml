pragma ComponentBehavior: Bound
import QtQuick
import Loomhaven.Views
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The QR view (title, code, state, buttons) and, once logged in, the progress view
// (loading animation, progress text, what a resume or an update starts from, a busy
// service's wait, bar, cancel button) that the harvest fills.
Item {
    id: page

    required property LoginPageModel model

    ColumnLayout {
        anchors.fill: parent
        spacing: 10
        visible: !page.model.cleared

        Item { Layout.fillHeight: true; visible: !page.model.progressView }

        Label {
            objectName: "login_notice"
            Layout.alignment: Qt.AlignHCenter
            visible: !page.model.progressView && page.model.notice !== ""
            text: page.model.notice
            textFormat: Text.PlainText
            font.pixelSize: 16
            color: Material.color(Material.Orange)
        }

        Label {
            objectName: "not_login"
            Layout.alignment: Qt.AlignHCenter
            visible: !page.model.progressView
            text: "请使用手机QQ扫码登录"
            font.pixelSize: 24
            font.bold: true
        }

        Image {
            objectName: "qr_image"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 200
            Layout.preferredHeight: 200
            visible: !page.model.progressView
            source: page.model.qrSource
            fillMode: Image.PreserveAspectFit
            // Keeps the code's modules sharp when it is scaled up.
            smooth: false
        }

        Label {
            objectName: "qr_status"
            Layout.alignment: Qt.AlignHCenter
            visible: !page.model.progressView
            text: page.model.statusText
            textFormat: Text.PlainText
            font.pixelSize: 16
            color: Material.color(Material.Green)
        }

        RowLayout {
            objectName: "not_login"
            Layout.alignment: Qt.AlignHCenter
            visible: !page.model.progressView
            spacing: 10

            Button {
                text: "刷新二维码"
                onClicked: page.model.refreshQrCode()
            }
            Button {
                text: "更新状态"
                onClicked: page.model.updateStatus()
            }
        }

        CheckBox {
            id: rememberBox
            objectName: "remember_login"
            Layout.alignment: Qt.AlignHCenter
            visible: !page.model.progressView
            text: "记住登录（保存在系统钥匙串中）"
            checked: page.model.remember
            enabled: page.model.rememberAvailable
            onToggled: page.model.remember = checked
            // A disabled control takes no hover: the area over it shows the reason.
            MouseArea {
                id: reasonArea
                anchors.fill: parent
                enabled: !rememberBox.enabled
                hoverEnabled: true
                acceptedButtons: Qt.NoButton
            }
            ToolTip.visible: reasonArea.containsMouse && page.model.rememberReason !== ""
            ToolTip.text: page.model.rememberReason
        }

        Item { Layout.fillHeight: true; visible: !page.model.progressView }

        AnimatedImage {
            objectName: "login_pic"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: page.model.progressView
            source: page.model.progressView ? page.model.loadingAnimation : ""
            fillMode: Image.PreserveAspectFit
            playing: visible
        }

        Label {
            objectName: "login_text"
            Layout.alignment: Qt.AlignHCenter
            visible: page.model.progressView
            text: page.model.progressText
            textFormat: Text.PlainText
            font.pixelSize: 24
            font.bold: true
        }

        Label {
            objectName: "harvest_mode"
            Layout.alignment: Qt.AlignHCenter
            visible: page.model.progressView && page.model.modeText !== ""
            text: page.model.modeText
            textFormat: Text.PlainText
            font.pixelSize: 16
        }

        Label {
            objectName: "harvest_wait"
            Layout.alignment: Qt.AlignHCenter
            visible: page.model.progressView && page.model.waitText !== ""
            text: page.model.waitText
            textFormat: Text.PlainText
            font.pixelSize: 16
            color: Material.color(Material.Orange)
        }

        RoundedProgressBar {
            objectName: "login_progress"
            Layout.fillWidth: true
            visible: page.model.progressView
            value: page.model.progress
        }

        Button {
            objectName: "harvest_cancel"
            Layout.alignment: Qt.AlignHCenter
            visible: page.model.progressView
            enabled: !page.model.cancelling
            text: page.model.cancelling ? "正在取消..." : "取消获取"
            onClicked: page.model.cancelHarvest()
        }
    }
}
