#pragma once
// A small well that shows an icon in a bezel, holds data for a set of
// pasteboard types and a list of file names, lets the user drag all of it
// out and takes data or files dropped onto it, after which it calls its
// action. A type T travels as "application/x-vorn-T"; file names always
// travel as "text/uri-list", offered whenever the well holds files and
// accepted by every drop.

#include <QByteArray>
#include <QImage>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QMimeData;

namespace vorn {

class DragWell : public QWidget {
public:
    explicit DragWell(QWidget* parent = nullptr);

    static QString mimeTypeFor(const std::string& pasteboardType);

    // The well takes exactly these types (none given: the types stay).
    void setSupportedTypes(const std::vector<std::string>& types);
    // The same, and file names besides.
    void setSupportedTypesPlusFile(const std::vector<std::string>& types);
    const std::vector<std::string>& supportedTypes() const { return supportedTypes_; }
    bool acceptsFiles() const { return acceptsFiles_; }

    void setFilename(const std::string& path);
    void setFilenames(const std::vector<std::string>& paths);
    const std::vector<std::string>& filenames() const { return files_; }

    // Empties the files and the data and shows the blank icon.
    void emptyDragData();
    void clear();
    // Adds the type and keeps the data for it.
    void setDragData(const QByteArray& data, const std::string& type);
    // Empty when the type is not supported or has no data.
    QByteArray dragDataForType(const std::string& type) const;

    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    void setAction(std::function<void(DragWell*)> action) { action_ = std::move(action); }

    // What a drag out of the well carries (an internal error is logged for
    // a type without data).
    QMimeData* makeMimeData() const;
    // The drop steps, open to tests that hand the well a drop directly:
    // whether the data would be taken, and taking it.
    bool canTake(const QMimeData* data) const;
    bool takeDrop(const QMimeData* data);

    // The images the wells show, by resource name; a stand-in when absent.
    static QImage namedImage(const std::string& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool supports(const std::string& type) const;

    QImage image_;
    std::vector<std::string> supportedTypes_;
    bool acceptsFiles_ = false;
    std::map<std::string, QByteArray> dataDictionary_;
    std::vector<std::string> files_;
    std::function<void(DragWell*)> action_;
    QPoint pressAt_;
    bool pressed_ = false;
    bool dragging_ = false;
};

}  // namespace vorn
