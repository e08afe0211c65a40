#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace zef {

struct Services;

// What sending asks of the window: the note dialog and the two follow-ups in
// the shop's own system. An empty function is skipped.
struct SendHooks {
    std::function<void()> showNoteDialog;       // sets state.PoznamkaKObj
    std::function<void()> createStockCards;     // new stock cards for the ordered goods
    std::function<void()> transferToEuroOffice; // the order into EuroOffice
};

class OrderSending {
public:
    explicit OrderSending(Services &services);

    // Records and hands over the working order of state.Partner with state.PoznamkaKObj; sets
    // state.NewCisloObj; empties PoznamkaKObj. Does not delete the working order; shows nothing. One unit on
    // the central DB.
    void InsertniRozpracovanuObjDoDBKelto();

    // The external document D for an order number (ZEF+N or from state.ObjImportNazovSuboru).
    QString externalDocument(int cisloObj);

    enum class SendResult { Blocked, NotSent, Sent };
    // The send button: the sending block, the question, the optional note,
    // the hand-over, the wholesaler's order number, the follow-ups and the
    // emptied working order. Sent means the working order was emptied.
    SendResult OdoslatObjednavku(const SendHooks &hooks);

    // Runs a follow-up of a sent order (stock cards, the EuroOffice
    // document). A failure is shown as failurePrefix + the driver's text and
    // logged, and sending goes on to empty the working order; false then.
    bool runAfterSending(const std::function<void()> &followUp, const QString &failurePrefix);

private:
    // Where the document starts in the import file's name; none for "ZEF" + N.
    std::optional<int> documentPosition();
    QString externalDocument(int cisloObj, std::optional<int> position) const;

    Services &m_services;
};

} // namespace zef
