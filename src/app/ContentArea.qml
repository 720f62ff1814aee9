pragma ComponentBehavior: Bound
import QtQuick
import Loomhaven
import Loomhaven.Views

// The content area: the start page (the announcement and the archives) at start and after
// leaving an archive, otherwise whatever page the navigation built. Each kind of page
// arrives by its own signal and is shown by its own file; the old item goes with its model.
Rectangle {
    id: area

    required property App app
    property color backdrop: "white"
    property Item current: null

    radius: 10
    color: backdrop

    function show(component: Component, model: QtObject) {
        if (current)
            current.destroy()
        current = component.createObject(holder, { model: model })
    }

    function showStart() {
        if (current)
            current.destroy()
        current = null
    }

    Connections {
        target: area.app.pages
        function onLoginPageShown(page: LoginPageModel) { area.show(loginPage, page) }
        function onSummaryShown(page: SummaryModel) { area.show(summaryPage, page) }
        function onListShown(page: PaginatedContainer) { area.show(listPage, page) }
        function onPicturesShown(page: PictureWallModel) { area.show(picturesPage, page) }
        function onOwnerListShown(page: OwnerListPageModel) { area.show(ownerListPage, page) }
        function onStartShown() { area.showStart() }
    }

    Component { id: loginPage; LoginPage { anchors.fill: parent } }
    Component { id: summaryPage; SummaryPage { anchors.fill: parent } }
    Component { id: listPage; ListPage { anchors.fill: parent } }
    Component { id: ownerListPage; OwnerListPage { anchors.fill: parent } }
    Component { id: picturesPage; PictureWallPage { anchors.fill: parent; backdrop: area.backdrop } }

    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: 20
    }

    StartPage {
        objectName: "start_page"
        anchors.fill: holder
        visible: area.current === null
        app: area.app
    }
}
