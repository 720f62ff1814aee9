pragma ComponentBehavior: Bound
import QtQuick
import Loomhaven.Views
import QtQuick.Controls
import QtQuick.Layouts

// Holds the place of a list page or the picture wall until those views exist.
Item {
    id: page

    required property ListPlaceholderModel model

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 12

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: page.model.title
            font.pixelSize: 24
            font.bold: true
        }
        Label {
            objectName: "record_count"
            Layout.alignment: Qt.AlignHCenter
            text: "共 " + page.model.count + " 条记录"
            font.pixelSize: 16
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "列表视图即将推出"
            font.pixelSize: 14
            color: "grey"
        }
    }
}
