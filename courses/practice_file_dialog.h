#pragma once
// PracticeFileDialog: the learner picks a volume, a folder, a file pattern and a file, sees the
// first lines of the file and marks the lines to practise.
//
// Folders are listed off the GUI thread (a folder of thousands of files or a slow stick never
// stalls the dialog); a listing that comes back for a folder no longer shown is dropped. The
// preview is read likewise, bounded by loadPreview.
#include "courses/file_courses.h"
#include "courses/file_listing.h"
#include "platform/platform.h"
#include "reading/analyser.h"
#include "reading/sentence_reading.h"

#include <QDialog>
#include <QFutureWatcher>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class QScrollBar;
class QStringListModel;

namespace keyrova::courses {

struct PracticeFileDialogSetup {
    QString memberName;
    platform::CourseSet courseSet = platform::CourseSet::Alphabet;
    QString chosenFilePath; // ChosenFilePath (Windows-style): its folder is shown first
    QString documentsFolder; // DocumentsFolder (Windows-style), shown otherwise
    QString homeFolder; // native: the first volume
    platform::MessageBoxes *messages = nullptr;
    // Opens a text file (Windows-style path) in the desktop's editor; false when it cannot.
    std::function<bool(const QString &)> openTextEditor;
    std::function<void()> onHelp;
    // The volumes offered; mountedVolumes(homeFolder) when empty.
    std::function<QList<Volume>()> volumes;
    // Kana and romaji: the analyser of the kanji-reading rule (none: the rule is not offered).
    reading::AnalyserSource *analysers = nullptr;
    // Asks the learner for a word's reading (the preview's correction); empty: cancelled.
    std::function<QString(QWidget *parent, const QString &word, const QString &reading)> askReading;
};

// The fourth reading rule, offered beside the set's own for kana and romaji.
inline const QString KanjiReadingCaption
    = QStringLiteral("漢字かな混じり文をよみがなに変換して読取ります。");
inline const QString CorrectReadingHint
    = QStringLiteral("（プレビューの行を右クリックすると、語のよみを直せます。）");

// The texts that name the desktop's text editor (Notepad on the original system).
inline const QString WriteOwnTextCaption
    = QStringLiteral("テキストエディタを開き、自分で練習文を作る。");
inline const QString EditorStartsText = QStringLiteral("テキストエディタを起動します。");
inline const QString EditorFailedText
    = QStringLiteral("テキストエディタが開けませんでした。\r\n"
                     "アプリケーションメニューからテキストエディタを開くようにしてください。");
inline const QString NewPracticeFileName = QStringLiteral("練習文");

class PreviewLabel;

class PracticeFileDialog : public QDialog {
    Q_OBJECT
public:
    explicit PracticeFileDialog(PracticeFileDialogSetup setup, QWidget *parent = nullptr);
    ~PracticeFileDialog() override;

    // After the dialog closed: the file and range (an empty path when aborted).
    FileChoice choice() const { return choice_; }
    QString chosenFilePath() const { return chosenFilePath_; }

    // For tests and the benchmark: the shown folder and lists.
    QString browseFolder() const { return browseFolder_; }
    QStringList folderEntries() const; // as shown
    QStringList fileEntries() const; // as the file system names them
    bool listing() const;
    const PreviewMarking &marking() const { return marking_; }

    // The controls' actions, as a click or a key press runs them.
    void chooseVolume(int index); // Drive1
    void openFolder(const QString &nativeFolder); // Dir1
    void choosePattern(int index); // FilePatan
    void chooseFile(const QString &name, bool moveFocus = true); // File1
    void clickPreviewLabel(int label); // inputstring(i)
    void refresh(); // Command2
    void accept() override; // OK
    void reject() override; // Cancel
    void writeOwnText(); // Command1
    // The kanji-reading rule on or off (when it is offered).
    void setKanjiReading(bool on);
    bool kanjiReadingOffered() const;
    bool kanjiReadingEnabled() const;
    QString kanjiReadingReason() const; // why the rule is greyed
    // The preview's words of file line n (1..400) by the rule, and a word's corrected reading
    // (kept in the practice file's side file).
    reading::SentenceLine previewWords(int line) const;
    void correctReading(const QString &word, const QString &reading);

signals:
    // A folder listing is shown.
    void listingShown();

private:
    void buildControls();
    void listVolumes();
    void requestListing(const QString &nativeFolder);
    void showListing();
    void showPreview();
    void emptyPreview();
    // Applies a preview still being read, so a click or OK acts on the file chosen.
    void settlePreview();
    void applyPreview();
    void scrollBarMoved(int value);
    void folderActivated(const QModelIndex &index);
    QString nativeChosenFolder() const;

    PracticeFileDialogSetup setup_;
    FileChoice choice_;
    QString chosenFilePath_;
    QString browseFolder_; // native
    QString loadVolumeRoot_; // LoadDrive
    QList<Volume> volumes_;
    PreviewMarking marking_;
    QFutureWatcher<FolderListing> listingWatcher_;
    QFutureWatcher<PreviewText> previewWatcher_;
    bool revertVolumeWhenUnreadable_ = false;
    bool listingPending_ = false;
    bool previewPending_ = false;

    QComboBox *drive1_ = nullptr;
    QLabel *folderPath_ = nullptr;
    QListView *dir1_ = nullptr;
    QStringListModel *dirModel_ = nullptr;
    QComboBox *filePattern_ = nullptr;
    QListView *file1_ = nullptr;
    QStringListModel *fileModel_ = nullptr;
    // The names of the listed folders and files as the file system has them, row by row (the
    // lists show them as platform::displayFileName does).
    QStringList folderNames_;
    QStringList fileNames_;
    QPushButton *command2_ = nullptr;
    std::array<PreviewLabel *, PreviewLabels> inputstring_ {};
    QScrollBar *vScroll1_ = nullptr;
    QLabel *label4_ = nullptr;
    QPushButton *ok_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QPushButton *command1_ = nullptr;
    QCheckBox *kanjiReading_ = nullptr;
    QLabel *kanjiReadingNote_ = nullptr;
    // The preview's words by the rule, line by line from 1, and the file's corrections.
    QList<reading::SentenceLine> kanjiPreview_;
    reading::Corrections corrections_;
    void readKanjiPreview();
    void contextMenuOnLabel(int label, QPoint globalPos);
};

} // namespace keyrova::courses
