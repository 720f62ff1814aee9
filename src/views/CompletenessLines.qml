pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// How complete the owner's lists are against the service's own count: a figure per list
// ("全部说说 96/96"), a list short of the count in the error colour with a line that says
// what to do. Nothing shows for an archive whose lists were never walked.
ColumnLayout {
    id: lines

    // Maps of "text", "short" and "advice" (completeness_entries).
    required property var entries
    property int fontSize: 13

    visible: lines.entries.length > 0
    spacing: 2

    Flow {
        Layout.fillWidth: true
        spacing: 12
        Repeater {
            model: lines.entries
            delegate: Label {
                required property var modelData
                objectName: "completeness_figure"
                text: modelData.text
                textFormat: Text.PlainText
                font.pixelSize: lines.fontSize
                color: modelData.short ? "#F44336" : "#388E3C"
            }
        }
    }
    Repeater {
        model: lines.entries
        delegate: Label {
            required property var modelData
            objectName: "completeness_advice"
            Layout.fillWidth: true
            visible: modelData.advice !== ""
            text: modelData.advice
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: lines.fontSize - 1
            color: "#F44336"
        }
    }
}
