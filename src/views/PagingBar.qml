pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A list page's paging controls: "<", the page text, ">", the page number to jump to and
// "跳转". The page's model moves and refuses; this only shows its state and hands on.
RowLayout {
    id: bar

    required property string pageText
    required property bool previousEnabled
    required property bool nextEnabled

    signal previous()
    signal next()
    signal jump(string text)

    spacing: 10

    Button {
        objectName: "previous_page"
        text: "<"
        enabled: bar.previousEnabled
        onClicked: bar.previous()
    }
    Label {
        objectName: "page_info"
        text: bar.pageText
        textFormat: Text.PlainText
        font.pixelSize: 14
    }
    Button {
        objectName: "next_page"
        text: ">"
        enabled: bar.nextEnabled
        onClicked: bar.next()
    }
    TextField {
        id: pageInput
        objectName: "page_input"
        Layout.preferredWidth: 120
        placeholderText: "跳转到页数"
        onAccepted: bar.jump(pageInput.text)
    }
    Button {
        objectName: "jump_button"
        text: "跳转"
        onClicked: bar.jump(pageInput.text)
    }
}
