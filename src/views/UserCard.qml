pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// One person on a list page: avatar, name, account number and space link.
Pane {
    id: card

    required property string avatarUrl
    required property string username
    required property string uinText
    required property string link

    readonly property color cardColour: "white"

    objectName: "user_card"
    Material.elevation: 2
    Material.background: card.cardColour
    padding: 10
    clip: true

    RowLayout {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width)
        spacing: 10

        CircleImage {
            Layout.preferredWidth: 100
            Layout.preferredHeight: 100
            source: card.avatarUrl
            fallbackText: card.username
            backdrop: card.cardColour
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true
            spacing: 4

            Label {
                Layout.fillWidth: true
                text: card.username
                textFormat: Text.PlainText
                font.pixelSize: 18
                font.bold: true
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: card.uinText
                textFormat: Text.PlainText
                font.pixelSize: 14
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: card.link
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: "#2196F3"
                elide: Text.ElideRight
            }
        }
    }
}
