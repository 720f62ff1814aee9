pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Loomhaven.Views

// A page of the owner's lists ("全部说说", "留言板"): the title with the export menu, the
// search bar, the cards of the current page in rows of two, and the paging controls. A
// post's picture opens the viewer over the window. The model decides everything.
Item {
    id: page

    required property OwnerListPageModel model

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

        // The page's cards, each as tall as it needs; a page taller than the pane scrolls.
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
                columns: 2
                rowSpacing: 10
                columnSpacing: 10

                Repeater {
                    id: postCards
                    model: page.model.posts ? page.model.postCards : null
                    delegate: PostCard {
                        required property int index
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        Layout.columnSpan: index === postCards.count - 1 && index % 2 === 0 ? 2 : 1
                        onOpenPicture: (pictures, at) => viewer.show(pictures, at)
                    }
                }

                Repeater {
                    id: messageCards
                    model: page.model.posts ? null : page.model.messageCards
                    delegate: GuestbookCard {
                        required property int index
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        Layout.columnSpan: index === messageCards.count - 1 && index % 2 === 0 ? 2 : 1
                    }
                }
            }

            Label {
                objectName: "no_more_data"
                anchors.centerIn: parent
                visible: page.model.pageEmpty && !page.model.loading
                text: "没有更多数据了"
                font.pixelSize: 16
            }
            BusyIndicator {
                objectName: "page_loading"
                anchors.centerIn: parent
                running: page.model.loading
                visible: running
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

    PictureViewer {
        id: viewer
        actions: page.model.imageActions
    }
}
