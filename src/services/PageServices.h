#pragma once

class AudienceWindow;
class DataModule;
class HostLink;
class QWidget;
struct SharedState;

// What a page or window needs from the rest of the console, given at its
// construction: the host link, the data module, the run state the pages share,
// the audience window and the few things only the main window can do. Actions
// that cross pages are signals the program connects, not calls through here.
class PageServices
{
public:
    virtual ~PageServices() = default;

    virtual HostLink &link() = 0;
    virtual DataModule &data() = 0;
    virtual SharedState &state() = 0;
    // The projector window: ballots, sign-in and slides show on it.
    virtual AudienceWindow &audience() = 0;

    // The operator's main window, or null while the windows before it are built.
    virtual QWidget *mainWidget() = 0;
    // The eight menu entries, enabled together.
    virtual void setMenuEnabled(bool on) = 0;
    // Makes the page with this index (0 line check … 7 about) the active one.
    virtual void showPage(int index) = 0;

protected:
    PageServices() = default;
    PageServices(const PageServices &) = default;
    PageServices &operator=(const PageServices &) = default;
};
