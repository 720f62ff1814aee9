pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Loomhaven.Views

// Posts per year as bars, the count above each bar and the year under it; a tap on a
// year's bar opens that year's review (a year without one shows its months, and "返回" the
// years again).
ColumnLayout {
    id: chart

    required property YearsChartModel model

    readonly property color barColour: "#2196F3"      // blue 500
    readonly property color countColour: "#1976D2"    // blue 700
    readonly property color labelColour: "#757575"    // grey 600

    spacing: 4

    RowLayout {
        Layout.fillWidth: true

        Label {
            objectName: "chart_title"
            text: chart.model.title
            font.pixelSize: 16
            font.bold: true
        }
        Label {
            visible: chart.model.selectedYear === 0 && !chart.model.empty
            text: "点击柱子查看这一年"
            font.pixelSize: 12
            color: chart.labelColour
        }
        Item { Layout.fillWidth: true }
        Button {
            objectName: "chart_back"
            visible: chart.model.selectedYear !== 0
            text: "返回"
            flat: true
            onClicked: chart.model.showYears()
        }
    }

    Label {
        objectName: "chart_empty"
        visible: chart.model.empty
        text: "还没有说说"
        font.pixelSize: 14
        color: chart.labelColour
    }

    Canvas {
        id: canvas
        objectName: "years_canvas"
        Layout.fillWidth: true
        Layout.fillHeight: true
        visible: !chart.model.empty

        readonly property var bars: chart.model.bars
        readonly property real labelRoom: 20
        readonly property real countRoom: 18
        readonly property real slot: bars.length > 0 ? width / bars.length : width

        onBarsChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const base = height - labelRoom
            const room = Math.max(0, base - countRoom)
            ctx.strokeStyle = chart.labelColour
            ctx.lineWidth = 1
            ctx.beginPath()
            ctx.moveTo(0, base + 0.5)
            ctx.lineTo(width, base + 0.5)
            ctx.stroke()
            ctx.font = "12px sans-serif"
            ctx.textAlign = "center"
            for (let i = 0; i < bars.length; ++i) {
                const bar = bars[i]
                const middle = (i + 0.5) * slot
                const barWidth = Math.max(2, Math.min(48, slot * 0.6))
                const barHeight = room * bar.count / chart.model.maxCount
                ctx.fillStyle = chart.barColour
                ctx.fillRect(middle - barWidth / 2, base - barHeight, barWidth, barHeight)
                ctx.fillStyle = chart.countColour
                ctx.textBaseline = "bottom"
                ctx.fillText(String(bar.count), middle, base - barHeight - 2)
                ctx.fillStyle = chart.labelColour
                ctx.textBaseline = "top"
                ctx.fillText(bar.label, middle, base + 4)
            }
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: chart.model.selectedYear === 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: (mouse) => chart.model.tapBar(Math.floor(mouse.x / canvas.slot))
        }
    }
}
