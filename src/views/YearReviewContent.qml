pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Loomhaven.Views

// One year in review, laid out for the width it is given: on the window's year page, and
// at the picture's width for "保存为图片". Everything is read from the model.
ColumnLayout {
    id: review

    required property YearReviewModel model

    // One colour per list, as on the offline site: 说说, 留言, 转发.
    readonly property var kindColours: ["#2196F3", "#4CAF50", "#FF9800"]
    readonly property var shades: ["#EEEEEE", "#BBDEFB", "#64B5F6", "#1E88E5", "#0D47A1"]
    readonly property color labelColour: "#757575"
    readonly property color cardColour: "white"
    readonly property var weekdays: ["周一", "周二", "周三", "周四", "周五", "周六", "周日"]

    spacing: 16

    Label {
        objectName: "review_title"
        text: review.model.title
        font.pixelSize: 28
        font.bold: true
    }

    component Card: Pane {
        id: card
        default property alias body: column.data
        property string heading
        Layout.fillWidth: true
        Material.elevation: 2
        Material.background: review.cardColour
        padding: 16

        ColumnLayout {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 10
            Label {
                text: card.heading
                font.pixelSize: 18
                font.bold: true
            }
        }
    }

    Card {
        heading: "这一年"
        Flow {
            Layout.fillWidth: true
            spacing: 10
            Repeater {
                model: review.model.totals
                Rectangle {
                    id: total
                    required property var modelData
                    objectName: "review_total"
                    width: 160
                    height: 86
                    radius: 8
                    color: "#E3F2FD"
                    Column {
                        anchors.centerIn: parent
                        spacing: 2
                        Label {
                            objectName: "review_total_count"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: total.modelData.count
                            font.pixelSize: 26
                            font.bold: true
                            color: "#1976D2"
                        }
                        Label {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: total.modelData.name
                            font.pixelSize: 14
                        }
                        Label {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: total.modelData.against
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            color: review.labelColour
                        }
                    }
                }
            }
        }
    }

    Card {
        heading: "每个月"
        Row {
            id: months
            objectName: "review_months"
            Layout.fillWidth: true
            height: 190
            readonly property real slot: width / 12
            Repeater {
                model: review.model.months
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
                                        / review.model.busiestMonth
                                color: review.kindColours[modelData]
                            }
                        }
                    }
                    Label {
                        id: monthLabel
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.bottom: parent.bottom
                        text: month.modelData.label
                        font.pixelSize: 12
                        color: review.labelColour
                    }
                }
            }
        }
        Row {
            spacing: 14
            Repeater {
                model: review.model.kinds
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
                        color: review.kindColours[legend.index]
                    }
                    Label {
                        text: legend.modelData
                        font.pixelSize: 12
                        color: review.labelColour
                    }
                }
            }
        }
    }

    Card {
        heading: "一周里的钟点"
        Grid {
            id: week
            objectName: "review_week"
            Layout.fillWidth: true
            columns: 25
            spacing: 3
            readonly property real cell: Math.max(6, (width - 40 - 24 * spacing) / 24)
            // A row of hours above the seven days; a column of weekdays before the hours.
            Repeater {
                model: 8 * 25
                Item {
                    id: slot
                    required property int index
                    readonly property int day: Math.floor(index / 25) - 1
                    readonly property int hour: index % 25 - 1
                    readonly property bool cell: day >= 0 && hour >= 0
                    readonly property int count: cell ? review.model.weekHours[day * 24 + hour] : 0
                    width: hour < 0 ? 40 : week.cell
                    height: day < 0 ? 16 : week.cell
                    Label {
                        visible: slot.hour < 0 && slot.day >= 0
                        anchors.verticalCenter: parent.verticalCenter
                        text: slot.day >= 0 ? review.weekdays[slot.day] : ""
                        font.pixelSize: 12
                        color: review.labelColour
                    }
                    Label {
                        visible: slot.day < 0 && slot.hour >= 0 && slot.hour % 3 === 0
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: slot.hour
                        font.pixelSize: 11
                        color: review.labelColour
                    }
                    Rectangle {
                        visible: slot.cell
                        anchors.fill: parent
                        radius: 3
                        // Four shades above none, in quarters of the busiest hour.
                        color: review.shades[slot.count === 0 ? 0
                            : 1 + Math.min(3, Math.floor(4 * (slot.count - 1) / review.model.busiestHour))]
                    }
                }
            }
        }
        Label {
            Layout.fillWidth: true
            visible: text !== ""
            text: review.model.withoutHourText
            font.pixelSize: 12
            color: review.labelColour
            wrapMode: Text.Wrap
        }
    }

    Card {
        heading: "这一年常出现的人"
        Label {
            visible: review.model.people.length === 0
            text: "这一年的内容里没有别人。"
            color: review.labelColour
        }
        Flow {
            Layout.fillWidth: true
            spacing: 16
            Repeater {
                model: review.model.people
                Column {
                    id: person
                    required property var modelData
                    objectName: "review_person"
                    width: 96
                    spacing: 4
                    CircleImage {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 56
                        height: 56
                        source: person.modelData.avatar
                        fallbackText: person.modelData.name
                        backdrop: review.cardColour
                    }
                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        text: person.modelData.name
                        textFormat: Text.PlainText
                        font.bold: true
                    }
                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: person.modelData.count + " 条"
                        color: review.labelColour
                    }
                }
            }
        }
    }

    Card {
        heading: "这一年的说说"
        Label {
            visible: review.model.postTitles.length === 0
            text: "这一年没有日期已知的说说。"
            color: review.labelColour
        }
        Repeater {
            model: review.model.posts
            ColumnLayout {
                id: post
                required property int index
                required property string avatarUrl
                required property string username
                required property string timeText
                required property string content
                required property string picture
                required property string pictureSource
                required property string saveName
                required property bool hasComment
                required property string comment
                objectName: "review_post"
                Layout.fillWidth: true
                Label {
                    text: review.model.postTitles[post.index]
                    font.pixelSize: 14
                    font.bold: true
                    color: "#1976D2"
                }
                MessageCard {
                    Layout.fillWidth: true
                    avatarUrl: post.avatarUrl
                    username: post.username
                    timeText: post.timeText
                    content: post.content
                    picture: post.picture
                    pictureSource: post.pictureSource
                    saveName: post.saveName
                    hasComment: post.hasComment
                    comment: post.comment
                    actions: review.model.imageActions
                }
            }
        }
    }

    Card {
        heading: "这一年的图片（" + review.model.pictureCount + " 张）"
        Label {
            visible: review.model.pictureCount === 0
            text: "这一年没有保存到本地的图片。"
            color: review.labelColour
        }
        Flow {
            objectName: "review_pictures"
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: review.model.pictures
                Image {
                    required property string modelData
                    width: 120
                    height: 120
                    fillMode: Image.PreserveAspectCrop
                    source: modelData
                    asynchronous: false
                    sourceSize.width: 240
                }
            }
        }
    }
}
