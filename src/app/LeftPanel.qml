pragma ComponentBehavior: Bound
import QtQuick
import Loomhaven
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Loomhaven.Views

// The user box and the nine navigation buttons, with "全部导出" under the list buttons,
// scrollable without a visible bar.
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

                    ColumnLayout {
                        id: entry
                        required property string label
                        required property string tag
                        required property navigationRoute route
                        required property bool raised
                        required property bool available
                        required property bool lastList
                        required property string heading

                        Layout.fillWidth: true
                        spacing: 10

                        // Over a group of its own: the owner's complete lists.
                        Label {
                            visible: entry.heading !== ""
                            Layout.topMargin: 10
                            Layout.alignment: Qt.AlignHCenter
                            text: entry.heading
                            font.pixelSize: 13
                            color: "#757575"
                        }

                        Button {
                            objectName: entry.tag
                            Layout.fillWidth: true
                            text: entry.label
                            // The labels are shown as written, not in capitals.
                            font.capitalization: Font.MixedCase
                            flat: !entry.raised
                            highlighted: entry.raised
                            enabled: entry.available
                            onClicked: {
                                if (entry.raised)
                                    panel.app.changeRoute(entry.route)
                                else
                                    panel.app.openAuthorPage()
                            }
                        }

                        Button {
                            // Only under the last list button.
                            objectName: entry.lastList ? "export_all" : ""
                            visible: entry.lastList
                            Layout.fillWidth: true
                            text: "全部导出"
                            font.capitalization: Font.MixedCase
                            highlighted: true
                            // Once lists exist, and not again while a run is going on.
                            enabled: !panel.app.navigation.locked && !panel.app.exportAll.running
                            onClicked: panel.app.exportEverything()
                        }
                    }
                }
            }
        }
    }
}
