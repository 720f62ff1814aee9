pragma ComponentBehavior: Bound
import QtQuick
import Loomhaven
import QtQuick.Controls
import Loomhaven.Views

// The start page, shown before any login and after leaving an archive: the announcement,
// and under it the archives found under the base folder, each one to open without a login.
Item {
    id: start

    required property App app

    Flickable {
        id: scroller
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            width: scroller.width
            spacing: 30

            TextEdit {
                objectName: "announcement"
                width: parent.width
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.MarkdownText
                text: start.app.announcement.text
                font.pixelSize: 16
                onLinkActivated: (link) => start.app.openLink(link)
            }

            ArchiveList {
                objectName: "archive_list"
                width: parent.width
                model: start.app.archives
            }
        }
    }

    // Until the announcement arrives.
    BusyIndicator {
        objectName: "announcement_loading"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 20
        visible: start.app.announcement.loading
        running: visible
    }
}
