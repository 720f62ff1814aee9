pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Loomhaven.Views

// A year in review over the summary: "返回" goes back to it, "保存为图片" draws the review
// at the picture's width, out of sight, and hands the drawing to the model.
Item {
    id: page

    required property YearReviewModel model
    signal back()

    // For tests: the drawing the last "保存为图片" made.
    property size lastImageSize

    // The copy for the picture is made only now, laid out at the picture's width with its
    // pictures loaded, drawn once, and dropped.
    function saveImage() {
        const copy = shareCopy.createObject(page)
        copy.grabToImage(function (result) {
            page.lastImageSize = Qt.size(result.image.width, result.image.height)
            page.model.saveImage(result.image)
            copy.destroy()
        })
    }

    Rectangle {
        anchors.fill: parent
        color: "#F5F5F5"
    }

    RowLayout {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        Button {
            objectName: "review_back"
            text: "返回"
            flat: true
            onClicked: page.back()
        }
        Item { Layout.fillWidth: true }
        Button {
            objectName: "review_save_image"
            text: "保存为图片"
            highlighted: true
            onClicked: page.saveImage()
        }
    }

    Flickable {
        objectName: "review_flickable"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.topMargin: 8
        clip: true
        contentHeight: shown.implicitHeight + 20
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        YearReviewContent {
            id: shown
            x: 10
            width: parent.width - 20
            model: page.model
        }
    }

    // The picture's copy lies far outside the window, where nothing shows it.
    Component {
        id: shareCopy
        Rectangle {
            x: -100000
            width: page.model.imageWidth
            height: shareContent.implicitHeight + 48
            color: "#F5F5F5"
            YearReviewContent {
                id: shareContent
                x: 24
                y: 24
                width: parent.width - 48
                model: page.model
                picturesAtOnce: true
            }
        }
    }
}
