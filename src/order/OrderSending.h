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

    // Records and hands over the working order of state.Partner with state.PoznamkaKObj and has the
    // wholesaler process it; sets state.NewCisloObj; empties PoznamkaKObj. Does not delete the working order;
    // shows nothing. The record and the hand-over are one unit; the wholesaler's routine runs after it has
    // committed (see processHandedOver()).
    void InsertniRozpracovanuObjDoDBKelto();

    // The first half of the above, inside the caller's unit of work: records and hands over the working
    // order under a new number (or under the number of this partner's order that the wholesaler did not
    // process and that could not be withdrawn, replacing its lines); sets state.NewCisloObj and returns it.
    int recordAndHandOver();
    // The second half, once the unit that recorded the order has committed: the wholesaler's routine in a
    // statement of its own (a routine that commits cannot run inside the caller's distributed transaction);
    // empties state.PoznamkaKObj once it went.
    // When it fails, a compensating unit withdraws the handed-over rows and the local record of that number,
    // and runs undoAlso inside it (the caller puts back what its unit removed); the working order stays to
    // be sent again. When that fails too, the order stays recorded and the next send of the partner goes
    // under the same number. Either way an Error tells the person which.
    void processHandedOver(int cisloObj, const std::function<void()> &undoAlso = {});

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
