pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Loomhaven.Views

// A year's items month by month as stacked bars, one colour per list, with the legend.
ColumnLayout {
    id: chart

    required property YearReviewModel model
    required property var kindColours
    required property color labelColour

    Row {
        id: months
        objectName: "review_months"
        Layout.fillWidth: true
        height: 190
        readonly property real slot: width / 12
        Repeater {
            model: chart.model.months
            Item {
                id: month
                required property var modelData
                width: months.slot
                height: months.height
                readonly property real room: height - 40
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: bars.top
                    visible: month.modelData.total > 0
                    text: month.modelData.total
                    font.pixelSize: 12
                }
                Column {
                    id: bars
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: monthLabel.top
                    anchors.bottomMargin: 4
                    width: Math.min(36, month.width * 0.6)
                    // The first list at the bottom, as the site stacks them.
                    Repeater {
                        model: [2, 1, 0]
                        Rectangle {
                            required property int modelData
                            width: bars.width
                            height: month.room * month.modelData.counts[modelData]
                                    / chart.model.busiestMonth
                            color: chart.kindColours[modelData]
                        }
                    }
                }
                Label {
                    id: monthLabel
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    text: month.modelData.label
                    font.pixelSize: 12
                    color: chart.labelColour
                }
            }
        }
    }
    Row {
        spacing: 14
        Repeater {
            model: chart.model.kinds
            Row {
                id: legend
                required property int index
                required property string modelData
                spacing: 5
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 10
                    height: 10
                    radius: 2
                    color: chart.kindColours[legend.index]
                }
                Label {
                    text: legend.modelData
                    font.pixelSize: 12
                    color: chart.labelColour
                }
            }
        }
    }
}
