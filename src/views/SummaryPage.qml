pragma ComponentBehavior: Bound
import QtQuick
import Loomhaven.Views
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The summary dashboard: greeting, interaction counts, 那年今日, the first post with a quote,
// the posts per year, and the interaction ranking; a year of the chart opens that year's
// review over the dashboard. Everything is read from the model; nothing here acts.
Item {
    id: page

    required property SummaryModel model

    readonly property color valueColour: "#64B5F6"
    readonly property color cardColour: "white"

    function escaped(text: string): string {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
                   .replace(/ /g, "&nbsp;")
    }

    Flickable {
        id: dashboard
        objectName: "summary_flickable"
        anchors.fill: parent
        visible: page.model.review === null
        clip: true
        // The rows at their own heights (那年今日 as tall as its cards); a tall window
        // gives the last row the rest.
        contentHeight: Math.max(height, sections.implicitHeight)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: sections
            width: dashboard.width
            height: dashboard.contentHeight
            spacing: 20

            Item {
                id: firstRow
                Layout.fillWidth: true
                Layout.preferredHeight: 300
                readonly property real column: (width - 20) / 12

                Pane {
                    id: greetingCard
                    objectName: "greeting_card"
                    anchors.left: parent.left
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    width: firstRow.column * 4
                    Material.elevation: 2
                    Material.background: page.cardColour
                    padding: 20

                    RowLayout {
                        anchors.centerIn: parent
                        spacing: 16

                        CircleImage {
                            Layout.preferredWidth: 80
                            Layout.preferredHeight: 80
                            source: page.model.avatarUrl
                            fallbackText: page.model.username
                            backdrop: page.cardColour
                        }

                        ColumnLayout {
                            Layout.alignment: Qt.AlignVCenter
                            Label {
                                text: "你好！"
                                font.pixelSize: 16
                            }
                            Label {
                                objectName: "greeting_name"
                                // A long name is cut short inside the card, not spilled over it.
                                Layout.maximumWidth: greetingCard.availableWidth - 80 - 16
                                elide: Text.ElideRight
                                text: page.model.username
                                textFormat: Text.PlainText
                                font.pixelSize: 20
                                font.bold: true
                            }
                        }
                    }
                }

                Pane {
                    objectName: "interaction_card"
                    anchors.left: greetingCard.right
                    anchors.leftMargin: 20
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    Material.elevation: 2
                    Material.background: page.cardColour
                    padding: 20

                    ColumnLayout {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        spacing: 10

                        Label {
                            text: "自空间交互以来："
                            font.pixelSize: 24
                            font.bold: true
                        }

                        Repeater {
                            model: page.model.lines

                            // The one styled text of the page: the values in it are escaped,
                            // so a name from the service still shows as written.
                            Label {
                                required property var modelData

                                objectName: "interaction_line"
                                Layout.fillWidth: true
                                wrapMode: Text.Wrap
                                font.pixelSize: 20
                                textFormat: Text.StyledText
                                text: page.escaped(modelData.text)
                                      + "<b><font color=\"" + page.valueColour + "\">"
                                      + page.escaped(modelData.value) + "</font></b>"
                                      + page.escaped(modelData.tail)
                            }
                        }
                    }
                }
            }

            // How complete the owner's lists are, once known; hidden for an archive whose
            // lists were never walked.
            Pane {
                objectName: "completeness_card"
                visible: page.model.completeness.length > 0
                Layout.fillWidth: true
                Material.elevation: 2
                Material.background: page.cardColour
                padding: 12

                RowLayout {
                    width: parent.width
                    spacing: 16
                    Label {
                        Layout.alignment: Qt.AlignTop
                        text: "完整备份"
                        font.pixelSize: 16
                        font.bold: true
                    }
                    CompletenessLines {
                        Layout.fillWidth: true
                        entries: page.model.completeness
                        fontSize: 16
                    }
                }
            }

            OnThisDayCard {
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                model: page.model.onThisDay
            }

            Item {
                id: secondRow
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: 560
                readonly property real column: (width - 20) / 12

                ColumnLayout {
                    id: firstPost
                    objectName: "first_post"
                    anchors.left: parent.left
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    width: secondRow.column * 8
                    spacing: 10

                    Label {
                        text: "你发布的第一条说说是："
                        font.pixelSize: 16
                        font.bold: true
                    }

                    Rectangle {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        radius: 5
                        color: Material.color(Material.Grey, Material.Shade100)

                        Flickable {
                            anchors.fill: parent
                            anchors.margins: 10
                            clip: true
                            contentHeight: postColumn.implicitHeight
                            boundsBehavior: Flickable.StopAtBounds

                            ColumnLayout {
                                id: postColumn
                                width: parent.width
                                spacing: 6

                                Label {
                                    objectName: "earliest_time"
                                    Layout.fillWidth: true
                                    text: page.model.earliestTime
                                    textFormat: Text.PlainText
                                    font.pixelSize: 14
                                }
                                Label {
                                    objectName: "earliest_content"
                                    Layout.fillWidth: true
                                    text: page.model.earliestContent
                                    textFormat: Text.PlainText
                                    font.pixelSize: 20
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                    }

                    Label {
                        objectName: "quote"
                        Layout.fillWidth: true
                        text: page.model.quoteText
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }

                    // Its own height, so that the first post keeps the rest of the column.
                    YearsChart {
                        objectName: "years_chart"
                        Layout.fillWidth: true
                        Layout.fillHeight: false
                        Layout.preferredHeight: 200
                        model: page.model.years
                    }
                    Label {
                        objectName: "review_note"
                        visible: text !== ""
                        text: page.model.reviewNote
                        font.pixelSize: 12
                        color: "#757575"
                    }
                }

                Pane {
                    objectName: "ranking_card"
                    anchors.left: firstPost.right
                    anchors.leftMargin: 20
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    Material.elevation: 2
                    Material.background: page.cardColour
                    padding: 10

                    Flickable {
                        anchors.fill: parent
                        clip: true
                        contentHeight: rankingColumn.implicitHeight
                        boundsBehavior: Flickable.StopAtBounds
                        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                        ColumnLayout {
                            id: rankingColumn
                            width: parent.width
                            spacing: 8

                            Label {
                                Layout.alignment: Qt.AlignHCenter
                                text: "好友交互排行榜"
                                font.pixelSize: 18
                                font.bold: true
                            }

                            Repeater {
                                model: page.model.ranking

                                RowLayout {
                                    id: rankingRow
                                    required property string position
                                    required property string avatarUrl
                                    required property string label

                                    Layout.alignment: Qt.AlignHCenter
                                    spacing: 8

                                    Label {
                                        id: positionLabel
                                        text: rankingRow.position
                                        textFormat: Text.PlainText
                                        font.pixelSize: 14
                                    }
                                    CircleImage {
                                        Layout.preferredWidth: 40
                                        Layout.preferredHeight: 40
                                        source: rankingRow.avatarUrl
                                        backdrop: page.cardColour
                                    }
                                    Label {
                                        objectName: "ranking_label"
                                        Layout.maximumWidth: rankingColumn.width - 40
                                                             - positionLabel.implicitWidth - 16
                                        elide: Text.ElideRight
                                        text: rankingRow.label
                                        textFormat: Text.PlainText
                                        font.pixelSize: 14
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // The year page over the dashboard, made when a year is opened and dropped on "返回".
    property Item reviewPage: null

    function showReview() {
        if (reviewPage)
            reviewPage.destroy()
        reviewPage = page.model.review
            ? reviewComponent.createObject(page, { model: page.model.review })
            : null
    }

    Connections {
        target: page.model
        function onReviewChanged() { page.showReview() }
    }

    Component {
        id: reviewComponent
        YearReviewPage {
            objectName: "year_review_page"
            anchors.fill: parent
            onBack: page.model.closeReview()
        }
    }
}
