#pragma once

#include "logic/listingdocument.h"
#include "uicommon/fontscale.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace qeb {

class BreakpointSet;
class CommandGrid;
class ExamplesMenu;
class WorksheetMenu;
class SeriesControl;
struct StartResult;
class CommandTableArea;
class HelpWindow;
class ListingHistory;
class RecentProgramsMenu;
class TFormAbout;
class TFormPushList;
class TFormSim;
class SimListing;
class ListingView;
class PortLines;
class ProgramChecker;
class ScreenRoom;
class Scheduler;
struct ProgressView;
struct SerialDevice;

// Window sizes. Outer sizes count a 4-pixel frame on each side and a 22-pixel caption,
// which Qt leaves to the window manager, so the window itself is set to the inner size.
inline constexpr int kFrameWidth = 4;
inline constexpr int kCaptionHeight = 22;
inline constexpr int kNarrowOuterWidth = 327; // command table hidden
inline constexpr int kWideOuterWidth = 995;   // command table shown
inline constexpr int kNarrowMinOuterHeight = 400;
inline constexpr int kWideMinOuterHeight = 540;
// How much of the listing's height the help text takes while it is shown.
inline constexpr int kHelpPanelHeight = 72;

// Who changed the command or value selector: the command table already shows its choice.
enum class ChangeOrigin { Editor, Table };

// The main window: the program listing with its line editor, the document commands and the
// controls of the command table, help panel, port, programming run and the other windows.
// Controls are public so the handlers of every part of the window can reach them, as the
// window's own fields.
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Document: the listing is the source of truth, ListBox1 shows it.
    const Lines &lines() const { return m_document.lines(); }
    ListingDocument &document() { return m_document; }
    QString documentFileName() const { return m_fileName; }
    // Sets the name alone, as the start-up does for a remembered file that is gone.
    void setDocumentFileName(const QString &path) { m_fileName = path; }
    bool isModified() const { return m_modified; }
    void setModified(bool modified);
    // Reads a program file into the listing, names the document after it, selects the last
    // line and loads it into the editor. Reports a failure and then changes nothing.
    bool loadDocument(const QString &path);
    // What loadDocument does once the file is read: lines as the program read from path.
    void adoptProgram(Lines lines, const QString &path);
    // loadDocument, then the program check shows what it finds (an open by the user).
    bool openDocument(const QString &path);
    // Open, New, Save as (and Save, as far as the modified flag allows), buttons and menu.
    void setDocumentCommandsEnabled(bool enabled);
    // The save question, then the file is read as Open reads it and goes to the front of the
    // recent programs; a file that is gone is reported and leaves them.
    void openProgram(const QString &path);
    // File menu's list of the programs opened or saved last.
    RecentProgramsMenu &recentPrograms() const { return *m_recent; }
    // The save question, then the example's lines as a new program without a file, so the
    // shipped file is never written; the file name label names the example by title.
    void openExample(const QString &path, const QString &title);
    // The program file's full path; empty for a program without a file.
    QString programPath() const;
    // The File menu's worksheet entries.
    WorksheetMenu &worksheetMenu() const { return *m_worksheet; }
    // The folder the Open and Save dialogs start in: the open program's; empty without one.
    QString documentFolder() const;
    // The manual and the instruction reference inside the program (F1, Help menu).
    HelpWindow &helpWindow() const { return *m_help; }

    // Listing selection; selectLine leaves the line editor alone.
    int selectedLine() const;
    void selectLine(int index);
    // Current line and selection := the last line, then ListBox1Click (start-up).
    void selectLastLine();
    int currentLine() const { return m_currentLine; }
    void setCurrentLine(int index) { m_currentLine = index; }

    // Line editor.
    bool hasPendingEdit() const;
    void setPendingEdit(bool pending);
    // "Apply changes of line "NN" ?" when an edit is pending; Yes writes it.
    void offerPendingEdit();
    // The command table's cell follows the editor through this hook (nothing by default).
    void setDoSelectHook(std::function<void()> hook) { m_doSelect = std::move(hook); }
    void DoSelect();
    // Memo1 shows help text id (LoadResourceText).
    void showHelpText(int id);
    // Value selector narrow with the bit boxes beside it (Port), or wide over them.
    void setBitBoxesShown(bool shown);

    // Layout: the listing's height changes by delta, the row label and help button follow.
    void changeListingHeight(int delta);
    void DoRowPos();
    // Fixed outer width and minimum outer height for the command table shown or hidden; the
    // minimum grows where the listing would get too short for the buttons beside it.
    void applyWindowWidth(bool commandTableShown);

    // The line editor's handlers.
    void CommandBoxChange(ChangeOrigin origin);
    void ValueBoxChange(ChangeOrigin origin);
    void CB1MouseUp();
    void ListBox1Click();
    void AddBtnClick();
    void ReplaceBtnClick();
    void RemoveBtnClick();
    void UpBtnClick();
    void DownBtnClick();
    void DoRecount();
    void DoRowInfo();

    // Document commands.
    void NewBtnClick();
    void LoadBtnClick();
    void SaveBtnClick();
    void SaveAsBtnClick();
    void ExitBtnClick();
    bool FormCloseQuery();

    // port and programming run
    bool isPortOpen() const;
    // Closes the port if it is open; a programming run going on is cut short first, leaving
    // the controller reset.
    void closePort();
    void StartBtnClick();
    void CBCOMPortChange();
    // Reset, S1 and S2 by hand; the button is told apart by its objectName. True when its
    // line is now held. Nothing while a run's panel is shown.
    bool ResetBtnMouseDown(const QObject *button);
    void ResetBtnMouseUp();
    void ProgBtnClick();
    void CompletedBtnClick();
    // Program menu's "Program series...": the same program into one controller after another.
    void ProgramSeriesClick();
    SeriesControl *seriesControl() const { return m_series; }
    // From the start of a run until its panel is dismissed.
    bool isProgrammingRunActive() const;
    // Tests drive a recording port on a virtual clock and list made-up devices, watched on
    // their own clock when one is given; the caller keeps port and schedulers alive as long
    // as the window.
    void setPortForTesting(PortLines *port, Scheduler *scheduler);
    void setSerialDevicesForTesting(std::function<std::vector<SerialDevice>()> devices,
                                    Scheduler *scheduler = nullptr);

    // command table and help
    // Shows or hides the command table: glyph, View menu mark and the window's width.
    void CommandGridBtnClick();
    bool commandTableShown() const { return m_commandTableShown; }
    // The state alone; CommandGridBtnClick flips it and applies it.
    void setCommandTableState(bool shown) { m_commandTableShown = shown; }
    // Fills the table's cells (once, at start-up).
    void buildCommandTable();
    // Shows or hides the help panel: glyph, View menu mark and the listing's height.
    void ComInfoBtnClick();
    bool commandInfoShown() const;
    CommandGrid *commandGrid() const;

    // settings
    // Start-up: reads the settings and brings the window into its first state (first show).
    void FormShow();
    // A program file named on the command line, opened by the start-up in place of the last
    // document.
    void setFileToOpen(const QString &path) { m_fileToOpen = path; }
    // Shut-down: writes the settings, then closes the port if it is open.
    void FormClose();
    // Flips the stay-on-top state and applies it: window style and glyph.
    void StayOnTopBtnClick();
    bool stayOnTop() const { return m_stayOnTop; }
    // The state alone; StayOnTopBtnClick flips it and applies it.
    void setStayOnTopState(bool on) { m_stayOnTop = on; }
    void TextBtnClick();
    void About1Click();
    // The windows created beside this one at start; they outlive every click.
    void setAboutWindow(TFormAbout *about) { m_about = about; }
    void setPushListWindow(TFormPushList *pushList);

    // simulator
    // Offers the pending edit, then shows the simulator modally; when it closes, the line
    // selected before is selected again, silently.
    void SimBtnClick();
    // The simulator window created beside this one at start, once; it outlives every click.
    void setSimWindow(TFormSim *sim);
    // The listing as the simulator window reads it; lives as long as this window.
    SimListing &simListing();
    // The lines a run pauses at; New and Open clear them.
    BreakpointSet &breakpoints() { return *m_breakpoints; }

    // Document buttons and the window's top row.
    QToolButton *LoadBtn = nullptr;
    QToolButton *NewBtn = nullptr;
    QToolButton *SaveBtn = nullptr;
    QToolButton *SaveAsBtn = nullptr;
    QToolButton *StayOnTopBtn = nullptr;
    QPushButton *ExitBtn = nullptr;

    // Listing.
    QLabel *LFileName = nullptr;
    ListingView *ListBox1 = nullptr;
    QLabel *LRowInfo = nullptr;
    QToolButton *RemoveBtn = nullptr;
    QToolButton *UpBtn = nullptr;
    QToolButton *DownBtn = nullptr;

    // Line editor.
    QGroupBox *InputBox = nullptr;
    QComboBox *CommandBox = nullptr;
    QComboBox *ValueBox = nullptr;
    QCheckBox *CB1 = nullptr;
    QCheckBox *CB2 = nullptr;
    QCheckBox *CB3 = nullptr;
    QCheckBox *CB4 = nullptr;
    QToolButton *ReplaceBtn = nullptr;
    QToolButton *AddBtn = nullptr;

    // Command table and help panel.
    QToolButton *CommandGridBtn = nullptr;
    QWidget *StringGrid1 = nullptr; // the CommandGrid, see commandGrid()
    QCheckBox *CBHint = nullptr;
    QRadioButton *RBUpdateLine = nullptr;
    QRadioButton *RBAddLine = nullptr;
    QToolButton *ComInfoBtn = nullptr;
    QPlainTextEdit *Memo1 = nullptr;

    // Port and programming run.
    QLabel *Label5 = nullptr;
    QComboBox *CBCOMPort = nullptr; // a PortSelector
    QLabel *LPortDevice = nullptr;
    QPushButton *StartBtn = nullptr;
    QLabel *Label4 = nullptr;
    QComboBox *CBTransSpeed = nullptr;
    QPushButton *ResetBtn = nullptr;
    QPushButton *S1Btn = nullptr;
    QPushButton *S2Btn = nullptr;
    QPushButton *ProgBtn = nullptr;
    QWidget *Panel1 = nullptr;
    QLabel *Label3 = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *LC = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *LV = nullptr;
    QLabel *LWait = nullptr;
    QPushButton *CompletedBtn = nullptr;

    // Other windows.
    QPushButton *SimBtn = nullptr;
    QPushButton *TextBtn = nullptr;

    // Menus.
    QMenu *File1 = nullptr;
    QMenu *Edit1 = nullptr;
    QMenu *View1 = nullptr;
    QMenu *Help1 = nullptr;
    QAction *Open1 = nullptr;
    QAction *New1 = nullptr;
    QAction *Save1 = nullptr;
    QAction *Saveas1 = nullptr;
    QAction *Exit1 = nullptr;
    QAction *Add1 = nullptr;
    QAction *Replace1 = nullptr;
    QAction *Remove1 = nullptr;
    QAction *Up1 = nullptr;
    QAction *Down1 = nullptr;
    QAction *Info1 = nullptr;
    QAction *Showcommandtable1 = nullptr;
    QAction *About1 = nullptr;
    QAction *Manual1 = nullptr;
    QAction *Reference1 = nullptr;
    QAction *About2 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class SaveResult { Saved, Cancelled, Failed };

    void createControls();
    // Fits the design geometry to the window's font and puts the controls that do not follow
    // the window's size at their places.
    void placeControls();
    void createMenus();
    void connectHandlers();
    void FormCreate();
    void FormResize();
    void updateMinimumHeight();

    // Undo and redo put the lines back; the step's selection is loaded into the editor as a
    // click.
    void restoreSelection(int selected);
    // The save question; false when the command is to be abandoned.
    bool askToSaveChanges();
    SaveResult save();
    SaveResult saveAs();
    bool writeDocument(const QString &path);
    void setDocumentName(const QString &path);
    void clearEditor();
    std::string composedLine(bool forReplace) const;
    bool listingFull() const;

    // The lines with their marks; every view of them reads them here.
    ListingDocument m_document;
    QString m_fileName;
    bool m_modified = false;
    bool m_documentCommandsEnabled = true;
    int m_currentLine = -1;
    // Distance from the listing's bottom edge to the bottom of the client area.
    int m_listingBottomGap = 0;
    bool m_wide = false;
    // The design geometry fitted to the font; lengths below that are pixels come from it.
    FontScale m_scale{QFont()};
    // How much wider than scaled the texts made the narrow part, the listing (for the progress
    // panel over it), the line editor and the part beside the command table; pixels.
    int m_narrowGrowth = 0;
    int m_listingGrowth = 0;
    int m_inputGrowth = 0;
    int m_wideGrowth = 0;
    int m_exitWidth = 0;
    // Controls anchored to the bottom edge: the place's top is its distance above that edge.
    struct BottomPlace
    {
        QWidget *control;
        QRect place;
    };
    std::vector<BottomPlace> m_bottomPlaces;
    // The options below the command table, with their tops where the window has its least
    // height; a screen with less room moves them up with the table's bottom edge.
    std::vector<BottomPlace> m_optionPlaces;
    CommandTableArea *m_tableArea = nullptr;
    ScreenRoom *m_room = nullptr;
    // The least height the design gives the window as it is now (wide or narrow, help shown or
    // not); a smaller screen gets a window as tall as it has room for, down to what the
    // listing, its buttons and two lines of help text need.
    int designLeastHeight() const;
    // The window height the listing with its buttons needs above the controls below it.
    int listingNeeds() const;
    // How much the help text may shorten on a small screen: all but two lines.
    int helpCanGive() const;
    std::function<void()> m_doSelect;
    QWidget *m_client = nullptr;
    ListingHistory *m_history = nullptr;
    RecentProgramsMenu *m_recent = nullptr;
    ExamplesMenu *m_examples = nullptr;
    WorksheetMenu *m_worksheet = nullptr;
    HelpWindow *m_help = nullptr;
    ProgramChecker *m_checker = nullptr;

    // command table and help
    void setupCommandTable();
    void StringGrid1Click(int column, int row);
    void StringGrid1DblClick();
    bool m_commandTableShown = false;
    // The window's height before the help panel made it grow, -1 when it did not.
    int m_heightBeforeHelp = -1;

    // settings, stay-on-top, About, push list
    void setupSession();
    bool m_stayOnTop = false;
    bool m_startedUp = false;
    QString m_fileToOpen;
    TFormAbout *m_about = nullptr;
    TFormPushList *m_pushList = nullptr;

    // port and programming run
    // Port, run clock, run and device list; defined beside the handlers so this header needs
    // none of their headers.
    class PortControl;
    struct PortControlDeleter
    {
        void operator()(PortControl *control) const;
    };
    void setupPort();
    void setupSeries();
    void refreshPortDevices();
    void showPortDevice();
    void portClosed(const QString &reason);
    void showPortNotStarted();
    void showRunProgress(const ProgressView &view);
    void setRunControlsEnabled(bool enabled);
    // Opening as Start does; why it failed, empty once the port is open.
    QString openChosenPort();
    // Starting as Start Programing does, once the port is open and no edit is pending.
    StartResult startTransfer();
    std::unique_ptr<PortControl, PortControlDeleter> m_portControl;
    SeriesControl *m_series = nullptr;

    // simulator
    class SimListingAdapter;
    struct SimListingDeleter
    {
        void operator()(SimListingAdapter *adapter) const;
    };
    void setupSimulator();
    std::unique_ptr<SimListingAdapter, SimListingDeleter> m_simListing;
    TFormSim *m_sim = nullptr;
    BreakpointSet *m_breakpoints = nullptr;
    // The listing's selection when Simulate was clicked, -1 for none.
    int m_lineBeforeSim = -1;
};

} // namespace qeb
