pragma ComponentBehavior: Bound
import QtQuick
import Loomhaven
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The window: the left panel (user box and navigation) and the content area side by side
// in a 12-column row, the status line under them, and the logout dialog.
ApplicationWindow {
    id: window

    // The window's root object, handed over by main when it loads the window.
    required property App app

    title: app.title
    width: 1280
    height: 800
    minimumWidth: 1200
    minimumHeight: 700
    visible: true

    readonly property color panelColour: Material.color(Material.Grey, Material.Shade100)

    Component.onCompleted: {
        x = Screen.virtualX + (Screen.width - width) / 2
        y = Screen.virtualY + (Screen.height - height) / 2
        app.setWindowActive(active)
    }
    // A backup that ends while the window is in the background is told on the desktop.
    onActiveChanged: app.setWindowActive(active)

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.topMargin: 20
        anchors.rightMargin: 20
        anchors.bottomMargin: 5
        spacing: 5

        // The 12-column row: the left panel spans 2 columns, the content area 10.
        Item {
            id: mainLayout
            Layout.fillWidth: true
            Layout.fillHeight: true

            readonly property real gap: 10
            readonly property real column: (width - gap) / 12

            LeftPanel {
                id: leftPanel
                app: window.app
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: mainLayout.column * 2
                backdrop: window.panelColour
            }

            ContentArea {
                objectName: "content_area"
                app: window.app
                anchors.left: leftPanel.right
                anchors.leftMargin: mainLayout.gap
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                backdrop: window.panelColour
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 20

            Text {
                objectName: "status_line"
                Layout.fillWidth: true
                // Reports carry service answers and page text: shown as written, never as
                // markup.
                text: window.app.statusLine.text
                textFormat: Text.PlainText
                maximumLineCount: 1
                color: window.app.statusLine.colour
                font.pixelSize: 12
                elide: Text.ElideRight
            }
            Text {
                objectName: "status_progress"
                visible: text !== ""
                text: window.app.statusLine.progress
                textFormat: Text.PlainText
                color: Material.color(Material.Blue)
                font.pixelSize: 12
            }
        }
    }

    LogoutDialog {
        anchors.centerIn: parent
        app: window.app
    }
}
