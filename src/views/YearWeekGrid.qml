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
    // Read once: every read of a list property converts the whole list.
    readonly property var hours: model.weekHours
    readonly property int busiest: model.busiestHour
    readonly property real gap: 3
    readonly property real cell: Math.max(6, (width - 40 - 23 * gap) / 24)

    // Four shades above none, in quarters of the busiest hour.
    function shade(count: int): color {
        return shades[count === 0 ? 0 : 1 + Math.min(3, Math.floor(4 * (count - 1) / busiest))]
    }

    spacing: chart.gap

    Item {
        Layout.fillWidth: true
        implicitHeight: 16
        Repeater {
            model: 8
            Label {
                required property int index
                x: 40 + index * 3 * (chart.cell + chart.gap) + chart.cell / 2 - width / 2
                text: index * 3
                font.pixelSize: 11
                color: chart.labelColour
            }
        }
    }

    Row {
        Column {
            width: 40
            spacing: chart.gap
            Repeater {
                model: chart.weekdays
                Label {
                    required property string modelData
                    height: chart.cell
                    verticalAlignment: Text.AlignVCenter
                    text: modelData
                    font.pixelSize: 12
                    color: chart.labelColour
                }
            }
        }
        Grid {
            objectName: "review_week"
            columns: 24
            spacing: chart.gap
            Repeater {
                model: 7 * 24
                Rectangle {
                    required property int index
                    width: chart.cell
                    height: chart.cell
                    radius: 3
                    color: chart.shade(chart.hours[index])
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
