pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material

// A 10-high bar with fully rounded ends. A value below zero means "not known yet": a
// segment then sweeps across the track.
Item {
    id: bar

    property real value: -1
    readonly property bool indeterminate: value < 0

    implicitHeight: 10
    implicitWidth: 200

    Rectangle {
        id: track
        anchors.fill: parent
        radius: 10
        color: Material.color(Material.Blue, Material.Shade100)
        clip: true

        Rectangle {
            visible: !bar.indeterminate
            height: parent.height
            width: Math.max(parent.height, parent.width * Math.min(1, Math.max(0, bar.value)))
            radius: 10
            color: Material.color(Material.Blue)
        }

        Rectangle {
            id: sweep
            visible: bar.indeterminate
            height: parent.height
            width: parent.width / 4
            radius: 10
            color: Material.color(Material.Blue)

            NumberAnimation on x {
                running: bar.indeterminate && bar.visible
                loops: Animation.Infinite
                from: -sweep.width
                to: track.width
                duration: 1400
            }
        }
    }
}
