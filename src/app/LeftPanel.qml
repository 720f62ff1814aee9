pragma ComponentBehavior: Bound
import QtQuick
import Loomhaven
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Loomhaven.Views

// The user box and the nine navigation buttons, scrollable without a visible bar.
Rectangle {
    id: panel

    required property App app
    property color backdrop: "white"

    radius: 10
    color: backdrop

    Flickable {
        anchors.fill: parent
        anchors.margins: 10
        clip: true
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 20

            ColumnLayout {
                objectName: "user_info"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 20
                Layout.bottomMargin: 20
                spacing: 10

                CircleImage {
                    objectName: "user_avatar"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 80
                    Layout.preferredHeight: 80
                    source: panel.app.userInfo.avatarUrl
                    backdrop: panel.backdrop
                }
                Label {
                    objectName: "user_name"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: column.width
                    elide: Text.ElideRight
                    text: panel.app.userInfo.name
                    textFormat: Text.PlainText
                    font.pixelSize: 20
                    font.bold: true
                }
            }

            ColumnLayout {
                objectName: "tabs"
                Layout.fillWidth: true
                spacing: 10

                Repeater {
                    model: panel.app.navigation

                    Button {
                        id: tab
                        required property string label
                        required property string tag
                        required property bool raised
                        required property bool available

                        objectName: tag
                        Layout.fillWidth: true
                        text: label
                        // The labels are shown as written, not in capitals.
                        font.capitalization: Font.MixedCase
                        flat: !raised
                        highlighted: raised
                        enabled: tab.available
                        onClicked: {
                            if (tab.raised)
                                panel.app.changeRoute(tab.tag)
                            else
                                panel.app.openAuthorPage()
                        }
                    }
                }
            }
        }
    }
}
