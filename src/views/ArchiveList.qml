pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Loomhaven.Views

// The archives found under the base folder, one card each, to browse without logging in.
// An archive that cannot be opened shows why, and cannot be opened from here.
ColumnLayout {
    id: list

    required property ArchiveListModel model

    readonly property color cardColour: "white"

    spacing: 10

    RowLayout {
        Layout.fillWidth: true
        Label {
            text: "本地存档"
            font.pixelSize: 20
            font.bold: true
        }
        Label {
            text: "无需登录即可浏览"
            font.pixelSize: 12
            color: "#757575"
        }
        Item { Layout.fillWidth: true }
        BusyIndicator {
            objectName: "archives_loading"
            running: list.model.loading || list.model.opening
            visible: running
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
        }
    }

    Label {
        objectName: "no_archives"
        visible: !list.model.loading && archives.count === 0
        text: "这里还没有存档：登录并获取内容后，存档会出现在这里"
        font.pixelSize: 14
        color: "#757575"
    }

    Flow {
        Layout.fillWidth: true
        spacing: 10

        Repeater {
            id: archives
            model: list.model
            delegate: Pane {
                id: card

                required property int index
                required property string avatar
                required property string nickname
                required property string uinText
                required property string counts
                required property string dates
                required property string lastUpdate
                required property string error
                required property bool keptLogin
                required property string dailyUpdate
                required property var completeness

                objectName: "archive_card"
                width: 420
                Material.elevation: 2
                Material.background: list.cardColour
                padding: 12

                RowLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 12

                    CircleImage {
                        Layout.preferredWidth: 64
                        Layout.preferredHeight: 64
                        Layout.alignment: Qt.AlignTop
                        source: card.avatar
                        fallbackText: card.nickname
                        backdrop: list.cardColour
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2

                        Label {
                            objectName: "archive_name"
                            Layout.fillWidth: true
                            text: card.nickname
                            textFormat: Text.PlainText
                            font.pixelSize: 18
                            font.bold: true
                            elide: Text.ElideRight
                        }
                        Label {
                            Layout.fillWidth: true
                            text: card.uinText
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                        }
                        Label {
                            visible: card.error === ""
                            Layout.fillWidth: true
                            text: card.counts
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            wrapMode: Text.Wrap
                        }
                        Label {
                            visible: card.error === ""
                            Layout.fillWidth: true
                            text: card.dates
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: "#1976D2"
                            wrapMode: Text.Wrap
                        }
                        CompletenessLines {
                            objectName: "archive_completeness"
                            visible: card.error === "" && card.completeness.length > 0
                            Layout.fillWidth: true
                            entries: card.completeness
                        }
                        Label {
                            objectName: "archive_update"
                            visible: card.error === ""
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            text: card.lastUpdate
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: "#757575"
                        }
                        RowLayout {
                            objectName: "daily_update_row"
                            visible: card.error === "" && (card.keptLogin || card.dailyUpdate !== "")
                            spacing: 6

                            Switch {
                                id: dailySwitch
                                objectName: "daily_update"
                                text: "每天自动更新"
                                checked: card.dailyUpdate !== ""
                                enabled: dailyTime.acceptableInput
                                onToggled: list.model.setDailyUpdate(card.index, checked, dailyTime.text)
                            }
                            TextField {
                                id: dailyTime
                                objectName: "daily_update_time"
                                Layout.preferredWidth: 64
                                text: card.dailyUpdate !== "" ? card.dailyUpdate : "03:00"
                                enabled: !dailySwitch.checked
                                horizontalAlignment: TextInput.AlignHCenter
                                validator: RegularExpressionValidator {
                                    regularExpression: /([01][0-9]|2[0-3]):[0-5][0-9]/
                                }
                            }
                        }
                        Label {
                            objectName: "archive_error"
                            visible: card.error !== ""
                            Layout.fillWidth: true
                            text: card.error
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: "#F44336"
                            wrapMode: Text.Wrap
                        }
                    }

                    ColumnLayout {
                        Layout.alignment: Qt.AlignVCenter
                        Layout.minimumWidth: implicitWidth
                        spacing: 0

                        Button {
                            objectName: "open_archive"
                            Layout.fillWidth: true
                            text: "打开"
                            enabled: card.error === "" && !list.model.opening
                            onClicked: list.model.open(card.index)
                        }
                        // With the login kept in the keyring: a new harvest without a QR code.
                        Button {
                            objectName: "update_archive"
                            Layout.fillWidth: true
                            visible: card.keptLogin && card.error === ""
                            highlighted: true
                            text: "更新"
                            enabled: !list.model.opening
                            onClicked: list.model.update(card.index)
                        }
                        Button {
                            objectName: "forget_login"
                            Layout.fillWidth: true
                            visible: card.keptLogin && card.error === ""
                            flat: true
                            text: "忘记登录"
                            onClicked: list.model.forgetLogin(card.index)
                        }
                    }
                }
            }
        }
    }
}
