pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Loomhaven.Views

// The picture wall: square tiles at most 300 wide, 5 apart, as many equal columns as the
// width allows, scrolling down. The grid makes only the tiles in and near view, so the wall
// opens at once over any number of pictures; every picture still has its tile. The search
// bar above it narrows the wall to the pictures of the messages found.
Item {
    id: page

    required property PictureWallModel model
    // The colour behind the wall, which rounds the tiles' corners.
    property color backdrop: "white"

    SearchBar {
        id: searchBar
        objectName: "wall_search"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: visible ? implicitHeight : 0
        model: page.model.search
    }

    GridView {
        id: grid
        objectName: "picture_grid"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: searchBar.bottom
        anchors.topMargin: searchBar.visible ? 10 : 0
        anchors.bottom: parent.bottom
        // Each cell carries its 5 of spacing on the right and below; the last column's
        // spacing lies past the edge.
        anchors.rightMargin: -5
        readonly property int columns: Math.max(1, Math.ceil(width / 305))
        cellWidth: width / columns
        cellHeight: cellWidth
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: page.model
        ScrollBar.vertical: ScrollBar {}

        delegate: ImageActionButton {
            width: grid.cellWidth - 5
            height: width
            actions: page.model.imageActions
            backdrop: page.backdrop
        }
    }

    Label {
        objectName: "no_pictures"
        anchors.top: grid.top
        visible: grid.count === 0
        text: "暂无图片"
        font.pixelSize: 16
    }
}
