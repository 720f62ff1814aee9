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
    // The picture of the review waits for its pictures; the page shows them as they come.
    property bool picturesAtOnce: false

    // One colour per list, as on the offline site: 说说, 留言, 转发.
    readonly property var kindColours: ["#2196F3", "#4CAF50", "#FF9800"]
    readonly property var shades: ["#EEEEEE", "#BBDEFB", "#64B5F6", "#1E88E5", "#0D47A1"]
    readonly property color labelColour: "#757575"
    readonly property color cardColour: "white"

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
        YearMonthBars {
            Layout.fillWidth: true
            model: review.model
            kindColours: review.kindColours
            labelColour: review.labelColour
        }
    }

    Card {
        heading: "一周里的钟点"
        YearWeekGrid {
            Layout.fillWidth: true
            model: review.model
            shades: review.shades
            labelColour: review.labelColour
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
                // As 那年今日 shows a card: as wide as its content, not stretched.
                MessageCard {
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
                    asynchronous: !review.picturesAtOnce
                    sourceSize.width: 240
                }
            }
        }
        Label {
            objectName: "review_pictures_note"
            visible: review.model.pictures.length < review.model.pictureCount
            text: "这里显示前 " + review.model.pictures.length + " 张。"
            color: review.labelColour
        }
    }
}
