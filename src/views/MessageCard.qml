pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Loomhaven.Views

// One message on a list page: the author's avatar and name, the time, the text, the
// picture with its actions when it has a web picture, and the comment when it has one.
Pane {
    id: card

    required property string avatarUrl
    required property string username
    required property string timeText
    required property string content
    required property string picture
    required property string pictureSource
    required property string saveName
    required property bool hasComment
    required property string comment
    required property ImageActions actions

    readonly property color cardColour: "white"

    objectName: "message_card"
    Material.elevation: 2
    Material.background: card.cardColour
    padding: 10
    clip: true

    RowLayout {
        anchors.centerIn: parent
        spacing: 10

        CircleImage {
            Layout.preferredWidth: 100
            Layout.preferredHeight: 100
            Layout.alignment: Qt.AlignVCenter
            source: card.avatarUrl
            fallbackText: card.username
            backdrop: card.cardColour
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignVCenter
            spacing: 4

            Label {
                Layout.maximumWidth: 300
                text: card.username
                textFormat: Text.PlainText
                font.pixelSize: 18
                font.bold: true
                elide: Text.ElideRight
            }
            Label {
                text: card.timeText
                textFormat: Text.PlainText
                font.pixelSize: 14
            }
            Label {
                objectName: "message_content"
                Layout.preferredWidth: 300
                text: card.content
                textFormat: Text.PlainText
                font.pixelSize: 16
                wrapMode: Text.Wrap
            }
            // Without a web picture the button is hidden, and the layout leaves it out.
            ImageActionButton {
                visible: card.picture !== ""
                Layout.preferredWidth: 300
                Layout.preferredHeight: 300
                picture: card.picture
                pictureSource: card.pictureSource
                saveName: card.saveName
                actions: card.actions
                backdrop: card.cardColour
            }
            Label {
                objectName: "message_comment"
                visible: card.hasComment
                Layout.preferredWidth: 300
                text: card.comment
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: "#1976D2"
                wrapMode: Text.Wrap
            }
        }
    }
}
