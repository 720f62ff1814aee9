pragma ComponentBehavior: Bound
import QtQuick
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

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        ListHeader {
            Layout.fillWidth: true
            title: page.model.title
            exportItems: page.model.exportItems
            exporting: page.model.exporting
            onExportChosen: (index) => page.model.exportAt(index)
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

        PagingBar {
            Layout.alignment: Qt.AlignHCenter
            pageText: page.model.pageText
            previousEnabled: page.model.previousEnabled
            nextEnabled: page.model.nextEnabled
            onPrevious: page.model.previousPage()
            onNext: page.model.nextPage()
            onJump: (text) => page.model.jumpToPage(text)
        }
    }
}
