pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Loomhaven.Views

// One of the owner's posts as the post list keeps it: the author, the time and the private
// mark, the whole text (a long one folded after a few lines), a forward's original quoted
// under it, every picture as a thumbnail that opens the viewer, the place and the device,
// the counts, and the comment thread with each reply under its comment (a long thread
// folded after three comments). Every text is plain and can be selected.
Pane {
    id: card

    required property string avatar
    required property string name
    required property string timeText
    required property string content
    required property string location
    required property string device
    required property bool isPrivate
    required property bool isForward
    required property string forwardName
    required property string forwardContent
    required property string counts
    required property var pictures
    required property var thread
    required property int commentCount

    // The viewer asked for: the post's pictures, starting at `index`.
    signal openPicture(var pictures, int index)

    readonly property color cardColour: "white"
    readonly property int foldedLines: 4
    readonly property int foldedComments: 3
    property bool textOpen: false
    property bool threadOpen: false
    // The thread's lines shown: all of it, or up to the fourth comment.
    readonly property int threadShown: {
        if (card.threadOpen)
            return card.thread.length
        let comments = 0
        for (let i = 0; i < card.thread.length; ++i) {
            if (!card.thread[i].reply && ++comments > card.foldedComments)
                return i
        }
        return card.thread.length
    }

    // "位置：杭州 · 来自 iPhone", either part alone, or nothing.
    function placeText(): string {
        const place = card.location !== "" ? "位置：" + card.location : ""
        const device = card.device !== "" ? "来自 " + card.device : ""
        return place !== "" && device !== "" ? place + " · " + device : place + device
    }

    objectName: "post_card"
    Material.elevation: 2
    Material.background: card.cardColour
    padding: 16

    ColumnLayout {
        width: card.availableWidth
        spacing: 8

        RowLayout {
            spacing: 10
            CircleImage {
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
                source: card.avatar
                fallbackText: card.name
                backdrop: card.cardColour
            }
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Label {
                    Layout.fillWidth: true
                    text: card.name
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    font.bold: true
                    elide: Text.ElideRight
                }
                RowLayout {
                    spacing: 8
                    Label {
                        objectName: "post_time"
                        text: card.timeText
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: "#616161"
                    }
                    Label {
                        objectName: "post_private"
                        visible: card.isPrivate
                        text: "仅自己可见"
                        font.pixelSize: 12
                        color: "#E65100"
                        leftPadding: 6
                        rightPadding: 6
                        background: Rectangle { radius: 4; color: "#FFF3E0" }
                    }
                }
            }
        }

        TextEdit {
            id: text
            objectName: "post_content"
            Layout.fillWidth: true
            visible: card.content !== ""
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            text: card.content
            font.pixelSize: 15
            // Folded: as high as its first lines, the rest clipped.
            readonly property real lineHeight: fontMetrics.lineSpacing
            readonly property bool folds: implicitHeight > lineHeight * card.foldedLines + 2
            Layout.preferredHeight: folds && !card.textOpen ? lineHeight * card.foldedLines : implicitHeight
            clip: true
            FontMetrics { id: fontMetrics; font: text.font }
        }
        Button {
            objectName: "post_unfold"
            visible: text.folds
            flat: true
            text: card.textOpen ? "收起" : "展开"
            font.capitalization: Font.MixedCase
            padding: 0
            onClicked: card.textOpen = !card.textOpen
        }

        // A forward's original, quoted under the post's own words.
        Rectangle {
            objectName: "post_forward"
            visible: card.isForward
            Layout.fillWidth: true
            implicitHeight: quoted.implicitHeight + 16
            radius: 6
            color: "#F5F5F5"
            TextEdit {
                id: quoted
                x: 10
                y: 8
                width: parent.width - 20
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                text: "转发自 @" + card.forwardName + "：" + card.forwardContent
                font.pixelSize: 14
                color: "#424242"
            }
        }

        GridLayout {
            objectName: "post_pictures"
            visible: card.pictures.length > 0
            columns: 3
            columnSpacing: 6
            rowSpacing: 6
            Repeater {
                model: card.pictures
                delegate: AbstractButton {
                    id: tile
                    required property var modelData
                    required property int index
                    objectName: "post_picture"
                    Layout.preferredWidth: 110
                    Layout.preferredHeight: 110
                    padding: 0
                    onClicked: card.openPicture(card.pictures, tile.index)
                    contentItem: Rectangle {
                        color: "#EEEEEE"
                        radius: 6
                        clip: true
                        Image {
                            anchors.fill: parent
                            source: tile.modelData.thumbnail
                            fillMode: Image.PreserveAspectCrop
                            asynchronous: true
                            // Decoded at the tile's size: a page of photographs stays light.
                            sourceSize.width: 220
                            sourceSize.height: 220
                        }
                        Label {
                            anchors.centerIn: parent
                            visible: tile.modelData.thumbnail === ""
                            text: "未保存"
                            font.pixelSize: 12
                            color: "#9E9E9E"
                        }
                    }
                }
            }
        }

        Label {
            objectName: "post_place"
            visible: card.location !== "" || card.device !== ""
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: card.placeText()
            font.pixelSize: 12
            color: "#757575"
        }
        Label {
            objectName: "post_counts"
            text: card.counts
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: "#757575"
        }

        Rectangle {
            visible: card.thread.length > 0
            Layout.fillWidth: true
            implicitHeight: 1
            color: "#E0E0E0"
        }
        Repeater {
            model: card.threadShown
            delegate: RowLayout {
                id: line
                required property int index
                readonly property var entry: card.thread[line.index]
                objectName: line.entry.reply ? "thread_reply" : "thread_comment"
                Layout.fillWidth: true
                // A reply stands indented under its comment.
                Layout.leftMargin: line.entry.reply ? 36 : 0
                spacing: 8
                CircleImage {
                    Layout.preferredWidth: 28
                    Layout.preferredHeight: 28
                    Layout.alignment: Qt.AlignTop
                    source: line.entry.avatar
                    fallbackText: line.entry.name
                    backdrop: card.cardColour
                }
                TextEdit {
                    Layout.fillWidth: true
                    readOnly: true
                    selectByMouse: true
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    text: line.entry.name + (line.entry.reply ? " 回复：" : "：") + line.entry.content
                          + "\n" + line.entry.time
                    font.pixelSize: 13
                }
            }
        }
        Button {
            objectName: "thread_unfold"
            visible: card.commentCount > card.foldedComments
            flat: true
            padding: 0
            font.capitalization: Font.MixedCase
            text: card.threadOpen ? "收起评论" : "展开全部 " + card.commentCount + " 条评论"
            onClicked: card.threadOpen = !card.threadOpen
        }
    }
}
