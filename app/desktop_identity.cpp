#include "app/desktop_identity.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace keyrova::app {
namespace {

constexpr int IconThemeSearchDelayMs = 500;

// An icon made of one picture file per size that decodes a picture each time a size is asked
// for and keeps none: Qt asks for every size only when it hands a new window's icon to the
// window manager, while a decoded copy of each size (about 360 KB in all) would stay in
// memory for the whole run.
class FilesIconEngine : public QIconEngine {
public:
    explicit FilesIconEngine(std::map<int, QString> filesBySize)
        : files_(std::move(filesBySize))
    {
    }

    // Every mode and state draws the same picture: a window icon is only ever drawn as it is.
    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        if (files_.empty() || size.isEmpty())
            return {};
        // The smallest picture at least as large as asked, else the largest.
        const int side = std::max(size.width(), size.height());
        auto file = files_.lower_bound(side);
        if (file == files_.end())
            file = std::prev(files_.end());
        QImage image(file->second);
        if (image.width() > size.width() || image.height() > size.height()) // never enlarged
            image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return QPixmap::fromImage(std::move(image));
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::max(size.width(), size.height());
        auto file = files_.lower_bound(side);
        if (file == files_.end() && !files_.empty())
            file = std::prev(files_.end());
        return file == files_.end() ? QSize() : size.boundedTo(QSize(file->first, file->first));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const auto &entry : files_)
            sizes << QSize(entry.first, entry.first);
        return sizes;
    }

    bool isNull() override { return files_.empty(); }
    QString key() const override { return QStringLiteral("keyrova-files"); }
    QIconEngine *clone() const override { return new FilesIconEngine(files_); }

private:
    std::map<int, QString> files_; // square pictures by side in pixels
};

// The icons installed with the program (<prefix>/share/icons/hicolor), found beside the
// executable so that a copy installed under any prefix shows its own icon even when that
// prefix is not in the icon theme's search path.
QIcon installedIcon(const QString &id)
{
    const QDir hicolor(
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/icons/hicolor"));
    std::map<int, QString> files;
    for (int size : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
        const QString file
            = hicolor.filePath(QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(id));
        if (QFileInfo::exists(file))
            files.emplace(size, file);
    }
    return iconDecodedOnDemand(std::move(files));
}

// The window icon is set once a window of the program has shown its first frame: setting it
// decodes every size of the icon for the window manager, which the first frame need not wait
// for. A paint while its window is exposed is such a frame; the icon follows on the next turn
// of the event loop, once the frame is on the screen.
class IconAfterFirstFrame : public QObject {
public:
    explicit IconAfterFirstFrame(QString id)
        : QObject(qApp)
        , id_(std::move(id))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            const QWindow *window = static_cast<QWidget *>(watched)->window()->windowHandle();
            if (window != nullptr && window->isExposed()) {
                qApp->removeEventFilter(this);
                QTimer::singleShot(0, this, [this] { setIcon(); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void setIcon()
    {
        const QIcon icon = installedIcon(id_);
        if (!icon.isNull()) {
            QApplication::setWindowIcon(icon);
        } else {
            // Not installed with its icons (a copy run from the build folder): the icon theme
            // may have one, but searching it takes a while, so the search waits a little more.
            QTimer::singleShot(IconThemeSearchDelayMs, qApp, [id = id_] {
                const QIcon themed = QIcon::fromTheme(id);
                if (!themed.isNull())
                    QApplication::setWindowIcon(themed);
            });
        }
        deleteLater();
    }

    QString id_;
};

} // namespace

QIcon iconDecodedOnDemand(std::map<int, QString> filesBySize)
{
    if (filesBySize.empty())
        return {};
    return QIcon(new FilesIconEngine(std::move(filesBySize)));
}

void identifyToDesktop()
{
    const QString id = QString::fromLatin1(ApplicationId);
    QGuiApplication::setDesktopFileName(id);
    new IconAfterFirstFrame(QString::fromLatin1(IconName)); // owned by the application
}

} // namespace keyrova::app
