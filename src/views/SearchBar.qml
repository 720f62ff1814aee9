pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Loomhaven.Views

// The search bar over a list page or the picture wall: a text, a date range and a person.
// "搜索" (or Enter) asks; "清除", or emptying the bar, brings the whole list back. A page
// without a search gives no model, and the bar is then hidden.
RowLayout {
    id: bar

    required property SearchFilterModel model
    readonly property bool textOnly: bar.model ? bar.model.textOnly : true

    spacing: 8
    visible: bar.model !== null

    function search() {
        if (bar.model)
            bar.model.apply(textField.text, fromField.text, untilField.text, personBox.currentIndex)
    }

    function clearAll() {
        textField.clear()
        fromField.clear()
        untilField.clear()
        personBox.currentIndex = 0
        if (bar.model)
            bar.model.clear()
    }

    TextField {
        id: textField
        objectName: "search_text"
        Layout.fillWidth: true
        Layout.minimumWidth: 140
        placeholderText: "搜索内容"
        selectByMouse: true
        onAccepted: bar.search()
        // Emptying the field shows what the other filters leave, or the whole list.
        onTextChanged: if (text === "" && bar.model && bar.model.active) bar.search()
    }

    TextField {
        id: fromField
        objectName: "search_from"
        visible: !bar.textOnly
        Layout.preferredWidth: 110
        placeholderText: "起始日期"
        selectByMouse: true
        onAccepted: bar.search()
        ToolTip.visible: hovered && text === ""
        ToolTip.delay: 500
        ToolTip.text: "例如 2019-03-04、2019-03 或 2019"
    }

    TextField {
        id: untilField
        objectName: "search_until"
        visible: !bar.textOnly
        Layout.preferredWidth: 110
        placeholderText: "结束日期"
        selectByMouse: true
        onAccepted: bar.search()
        ToolTip.visible: hovered && text === ""
        ToolTip.delay: 500
        ToolTip.text: "例如 2019-03-04、2019-03 或 2019"
    }

    ComboBox {
        id: personBox
        objectName: "search_person"
        visible: !bar.textOnly
        Layout.preferredWidth: 170
        model: bar.model ? bar.model.people : []
        textRole: "label"
        valueRole: "uin"
        // People's names come from the service: shown as written, never as markup.
        delegate: ItemDelegate {
            id: choice
            required property var modelData
            required property int index
            objectName: "search_person_choice"
            width: ListView.view ? ListView.view.width : implicitWidth
            highlighted: personBox.highlightedIndex === choice.index
            contentItem: Label {
                text: choice.modelData.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
            }
        }
    }

    Button {
        objectName: "search_button"
        text: "搜索"
        onClicked: bar.search()
    }

    Button {
        objectName: "search_clear"
        text: "清除"
        flat: true
        onClicked: bar.clearAll()
    }

    BusyIndicator {
        objectName: "search_busy"
        running: bar.model ? bar.model.busy : false
        visible: running
        Layout.preferredWidth: 28
        Layout.preferredHeight: 28
    }

    Label {
        objectName: "search_summary"
        text: bar.model ? bar.model.summary : ""
        textFormat: Text.PlainText
        visible: text !== ""
        font.pixelSize: 14
        color: "#1976D2"
    }
}
