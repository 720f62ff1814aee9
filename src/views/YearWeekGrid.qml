pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Loomhaven.Views

// A year's items whose hour is known, by weekday (Monday first) and hour, in five shades;
// the items known to the day alone are counted under the grid.
ColumnLayout {
    id: chart

    required property YearReviewModel model
    required property var shades
    required property color labelColour
    readonly property var weekdays: ["周一", "周二", "周三", "周四", "周五", "周六", "周日"]

    Grid {
        id: week
        objectName: "review_week"
        Layout.fillWidth: true
        columns: 25
        spacing: 3
        readonly property real cell: Math.max(6, (width - 40 - 24 * spacing) / 24)
        // A row of hours above the seven days; a column of weekdays before the hours.
        Repeater {
            model: 8 * 25
            Item {
                id: slot
                required property int index
                readonly property int day: Math.floor(index / 25) - 1
                readonly property int hour: index % 25 - 1
                readonly property bool cell: day >= 0 && hour >= 0
                readonly property int count: cell ? chart.model.weekHours[day * 24 + hour] : 0
                width: hour < 0 ? 40 : week.cell
                height: day < 0 ? 16 : week.cell
                Label {
                    visible: slot.hour < 0 && slot.day >= 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: slot.day >= 0 ? chart.weekdays[slot.day] : ""
                    font.pixelSize: 12
                    color: chart.labelColour
                }
                Label {
                    visible: slot.day < 0 && slot.hour >= 0 && slot.hour % 3 === 0
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: slot.hour
                    font.pixelSize: 11
                    color: chart.labelColour
                }
                Rectangle {
                    visible: slot.cell
                    anchors.fill: parent
                    radius: 3
                    // Four shades above none, in quarters of the busiest hour.
                    color: chart.shades[slot.count === 0 ? 0
                        : 1 + Math.min(3, Math.floor(4 * (slot.count - 1) / chart.model.busiestHour))]
                }
            }
        }
    }
    Label {
        Layout.fillWidth: true
        visible: text !== ""
        text: chart.model.withoutHourText
        font.pixelSize: 12
        color: chart.labelColour
        wrapMode: Text.Wrap
    }
}
