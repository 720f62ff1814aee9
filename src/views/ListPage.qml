pragma ComponentBehavior: Bound
import QtQuick
import QtQml.Models
import QtQuick.Controls
import QtQuick.Layouts
import Loomhaven.Views

// A list page: the title with the export menu, the search bar, the cards of the current
// page in rows of two, and the paging controls. The model decides everything; this file
// only shows it.
Item {
    id: page

    required property PaginatedContainer model

    Component.onCompleted: page.model.didMount()

    FontLoader {
        id: iconFont
        source: "qrc:/qt/qml/Loomhaven/Views/MaterialIcons-Regular.ttf"
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        RowLayout {
            Layout.fillWidth: true

            Label {
                objectName: "list_title"
                text: page.model.title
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
                enabled: !page.model.exporting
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
                        model: page.model.exportItems
                        delegate: MenuItem {
                            required property string modelData
                            required property int index
                            text: modelData
                            onTriggered: page.model.exportAt(index)
                        }
                        onObjectAdded: (index, object) => exportMenu.insertItem(index, object)
                        onObjectRemoved: (index, object) => exportMenu.removeItem(object)
                    }
                }
            }
        }

        SearchBar {
            objectName: "list_search"
            Layout.fillWidth: true
            model: page.model.search
        }

        // The page's cards; a page taller than the pane scrolls.
        Flickable {
            id: pane
            objectName: "list_content"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: Math.max(height, cards.implicitHeight + 20)
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            GridLayout {
                id: cards
                x: 10
                y: 10
                width: pane.width - 20
                height: pane.contentHeight - 20
                columns: 2
                rowSpacing: 10
                columnSpacing: 10

                Repeater {
                    id: userCards
                    model: page.model.users
                    delegate: UserCard {
                        required property int index
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.preferredWidth: 1
                        Layout.minimumHeight: implicitHeight
                        // A card alone in the last row takes the whole row.
                        Layout.columnSpan: index === userCards.count - 1 && index % 2 === 0 ? 2 : 1
                    }
                }

                Repeater {
                    id: messageCards
                    model: page.model.messages
                    delegate: MessageCard {
                        required property int index
                        actions: page.model.imageActions
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.preferredWidth: 1
                        Layout.minimumHeight: implicitHeight
                        Layout.columnSpan: index === messageCards.count - 1 && index % 2 === 0 ? 2 : 1
                    }
                }
            }

            Label {
                objectName: "no_more_data"
                anchors.centerIn: parent
                visible: page.model.pageEmpty
                text: "没有更多数据了"
                font.pixelSize: 16
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 10

            Button {
                objectName: "previous_page"
                text: "<"
                enabled: page.model.previousEnabled
                onClicked: page.model.previousPage()
            }
            Label {
                objectName: "page_info"
                text: page.model.pageText
                textFormat: Text.PlainText
                font.pixelSize: 14
            }
            Button {
                objectName: "next_page"
                text: ">"
                enabled: page.model.nextEnabled
                onClicked: page.model.nextPage()
            }
            TextField {
                id: pageInput
                objectName: "page_input"
                Layout.preferredWidth: 120
                placeholderText: "跳转到页数"
                onAccepted: page.model.jumpToPage(pageInput.text)
            }
            Button {
                objectName: "jump_button"
                text: "跳转"
                onClicked: page.model.jumpToPage(pageInput.text)
            }
        }
    }
}
