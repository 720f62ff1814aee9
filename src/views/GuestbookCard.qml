pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Loomhaven.Views

// One message of the owner's guestbook: the writer's avatar and name, the time and the
// private mark, the text, and the owner's replies under it. Every text is plain and can be
// selected.
Pane {
    id: card

    required property string avatar
    required property string name
    required property string timeText
    required property string content
    required property bool isPrivate
    required property var replies

    readonly property color cardColour: "white"

    objectName: "guestbook_card"
    Material.elevation: 2
    Material.background: card.cardColour
    padding: 16

    ColumnLayout {
        width: card.availableWidth
        spacing: 8

        RowLayout {
            spacing: 10
            CircleImage {
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
                source: card.avatar
                fallbackText: card.name
                backdrop: card.cardColour
            }
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Label {
                    Layout.fillWidth: true
                    text: card.name
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    font.bold: true
                    elide: Text.ElideRight
                }
                RowLayout {
                    spacing: 8
                    Label {
                        text: card.timeText
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: "#616161"
                    }
                    Label {
                        objectName: "guestbook_private"
                        visible: card.isPrivate
                        // As the exports and the site word it: only the owner reads it.
                        text: "仅主人可见"
                        font.pixelSize: 12
                        color: "#E65100"
                        leftPadding: 6
                        rightPadding: 6
                        background: Rectangle { radius: 4; color: "#FFF3E0" }
                    }
                }
            }
        }

        TextEdit {
            objectName: "guestbook_content"
            Layout.fillWidth: true
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            text: card.content
            font.pixelSize: 15
        }

        Repeater {
            model: card.replies
            delegate: Rectangle {
                id: reply
                required property var modelData
                objectName: "guestbook_reply"
                Layout.fillWidth: true
                Layout.leftMargin: 24
                implicitHeight: replyText.implicitHeight + 12
                radius: 6
                color: "#F5F5F5"
                TextEdit {
                    id: replyText
                    x: 10
                    y: 6
                    width: parent.width - 20
                    readOnly: true
                    selectByMouse: true
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    text: reply.modelData.name + " 回复：" + reply.modelData.content + "\n"
                          + reply.modelData.time
                    font.pixelSize: 13
                    color: "#424242"
                }
            }
        }
    }
}
