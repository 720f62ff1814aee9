pragma ComponentBehavior: Bound
import QtQuick
import Loomhaven
import Loomhaven.Views

// The content area: the announcement at start, then whatever page the navigation built.
// Each new page model gets a new page item; the old item goes with its model.
Rectangle {
    id: area

    property color backdrop: "white"
    property Item current: null

    radius: 10
    color: backdrop

    function rebuild() {
        if (current)
            current.destroy()
        current = null
        const model = App.page
        let component = null
        if (App.pageKind === "login")
            component = loginPage
        else if (App.pageKind === "summary")
            component = summaryPage
        else if (App.pageKind === "list")
            component = listPage
        else if (App.pageKind === "pictures")
            component = picturesPage
        if (component && model)
            current = component.createObject(holder, { model: model })
    }

    Connections {
        target: App
        function onPageChanged() { area.rebuild() }
    }

    Component { id: loginPage; LoginPage { anchors.fill: parent } }
    Component { id: summaryPage; SummaryPage { anchors.fill: parent } }
    Component { id: listPage; ListPage { anchors.fill: parent } }
    Component { id: picturesPage; PictureWallPage { anchors.fill: parent; backdrop: area.backdrop } }

    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: 20
    }

    Flickable {
        objectName: "announcement"
        anchors.fill: holder
        visible: area.current === null
        clip: true
        contentHeight: announcement.implicitHeight
        boundsBehavior: Flickable.StopAtBounds

        TextEdit {
            id: announcement
            width: parent.width
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.MarkdownText
            text: App.announcement
            font.pixelSize: 16
            onLinkActivated: (link) => App.openLink(link)
        }
    }
}
