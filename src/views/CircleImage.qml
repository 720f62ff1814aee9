pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes

// A picture shown as a circle: the corners outside the circle are painted over in the
// colour behind it, which needs no shader or graphical-effects module. While the picture
// is missing or cannot be loaded, `fallbackText` stands in its place.
Item {
    id: circle

    property alias source: picture.source
    property color backdrop: "white"
    property string fallbackText: ""

    implicitWidth: 80
    implicitHeight: 80

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "#E0E0E0"
        visible: picture.status !== Image.Ready

        Text {
            anchors.centerIn: parent
            width: parent.width - 8
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: circle.fallbackText
            textFormat: Text.PlainText
        }
    }

    Image {
        id: picture
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        sourceSize.width: width * 2
        sourceSize.height: height * 2
    }

    Shape {
        anchors.fill: parent
        // Smooth edge for the circle where the scene graph can multisample.
        layer.enabled: true
        layer.samples: 4

        ShapePath {
            fillColor: circle.backdrop
            strokeColor: "transparent"
            fillRule: ShapePath.OddEvenFill
            startX: 0
            startY: 0
            PathLine { x: circle.width; y: 0 }
            PathLine { x: circle.width; y: circle.height }
            PathLine { x: 0; y: circle.height }
            PathLine { x: 0; y: 0 }
            PathMove { x: circle.width; y: circle.height / 2 }
            PathArc {
                x: 0
                y: circle.height / 2
                radiusX: circle.width / 2
                radiusY: circle.height / 2
            }
            PathArc {
                x: circle.width
                y: circle.height / 2
                radiusX: circle.width / 2
                radiusY: circle.height / 2
            }
        }
    }
}
