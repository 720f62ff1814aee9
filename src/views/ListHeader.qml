pragma ComponentBehavior: Bound
import QtQuick
import QtQml.Models
import QtQuick.Controls
import QtQuick.Layouts

// A list page's heading: the list's title, and "导出为" with the export menu, whose items
// the page's model gives and runs.
RowLayout {
    id: header

    required property string title
    required property var exportItems
    required property bool exporting

    signal exportChosen(int index)

    FontLoader {
        id: iconFont
        source: "qrc:/qt/qml/Loomhaven/Views/MaterialIcons-Regular.ttf"
    }

    Label {
        objectName: "list_title"
        text: header.title
        textFormat: Text.PlainText
        font.pixelSize: 20
        font.bold: true
    }
    Item { Layout.fillWidth: true }
    Label {
        text: "导出为"
        font.pixelSize: 14
    }
    ToolButton {
        id: exportButton
        objectName: "export_button"
        enabled: !header.exporting
        font.family: iconFont.name
        font.pixelSize: 24
        text: "\uEA0C"
        hoverEnabled: true
        onClicked: exportMenu.open()

        // Right-aligned under the button, which stands at the window's edge.
        ToolTip {
            x: exportButton.width - width
            y: exportButton.height + 4
            delay: 500
            visible: exportButton.hovered && !exportMenu.visible
            text: "导出为"
        }

        Menu {
            id: exportMenu
            objectName: "export_menu"
            x: exportButton.width - width
            y: exportButton.height

            Instantiator {
                model: header.exportItems
                delegate: MenuItem {
                    required property string modelData
                    required property int index
                    text: modelData
                    onTriggered: header.exportChosen(index)
                }
                onObjectAdded: (index, object) => exportMenu.insertItem(index, object)
                onObjectRemoved: (index, object) => exportMenu.removeItem(object)
            }
        }
    }
}
