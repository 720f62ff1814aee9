pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Loomhaven.Views

// 那年今日 on the summary: each earlier year's label over its items, the cards the list
// pages show, newest year first, scrolled sideways when they do not fit.
Pane {
    id: card

    required property OnThisDayModel model
    readonly property color cardColour: "white"

    objectName: "on_this_day_card"
    Material.elevation: 2
    // Grey, so that the white cards stand out as they do on a list page.
    Material.background: Material.color(Material.Grey, Material.Shade100)
    padding: 16

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 8

        RowLayout {
            Label {
                text: "那年今日"
                font.pixelSize: 18
                font.bold: true
            }
            Label {
                objectName: "on_this_day_heading"
                text: card.model ? card.model.heading : ""
                font.pixelSize: 14
                color: "#757575"
            }
        }

        // As tall as the tallest card; sideways when the years do not fit.
        Flickable {
            Layout.fillWidth: true
            Layout.preferredHeight: years.implicitHeight + 14
            visible: card.model !== null && !card.model.empty
            clip: true
            contentWidth: years.implicitWidth
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }

            Row {
                id: years
                spacing: 28
                Repeater {
                    model: card.model ? card.model.years : []
                    Column {
                        id: year
                        required property var modelData
                        objectName: "on_this_day_year"
                        spacing: 6
                        Label {
                            objectName: "on_this_day_label"
                            text: year.modelData.label
                            font.pixelSize: 14
                            color: "#1976D2"
                        }
                        Row {
                            spacing: 12
                            Repeater {
                                model: year.modelData.cards
                                delegate: MessageCard {
                                    width: implicitWidth
                                    height: implicitHeight
                                    actions: card.model.imageActions
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
