/*
 * Keeps typed bytes and, beside them, a width for each finished character, so the last character
 * goes without a walk from the start. A pending lead is already in the bytes but has no width yet;
 * completing, replacing or dropping it ends that state.
 */
#include "core/article/typed_text.h"

namespace kt {

void TypedText::AppendSingle(unsigned char c) {
  bytes_ += static_cast<char>(c);
  widths_.push_back(1);
}

void TypedText::AppendDouble(unsigned char lead, unsigned char trail) {
  bytes_ += static_cast<char>(lead);
  bytes_ += static_cast<char>(trail);
  widths_.push_back(2);
}

void TypedText::AppendPendingLead(unsigned char lead) {
  bytes_ += static_cast<char>(lead);
  pendingLead_ = true;
}

void TypedText::CompletePendingLead(unsigned char trail) {
  bytes_ += static_cast<char>(trail);
  widths_.push_back(2);
  pendingLead_ = false;
}

// Call only while a lead is pending: otherwise the last byte of a finished character is
// overwritten and gains a second width.
void TypedText::ReplacePendingLead(unsigned char single) {
  bytes_.back() = static_cast<char>(single);
  widths_.push_back(1);
  pendingLead_ = false;
}

void TypedText::DropPendingLead() {
  if (!pendingLead_) return;
  bytes_.pop_back();
  pendingLead_ = false;
}

bool TypedText::EndsWithDoubleByte() const {
  // A pending lead is one more step of 2 for the walk.
  if (pendingLead_) return true;
  return !widths_.empty() && widths_.back() == 2;
}

void TypedText::RemoveLastCharacter() {
  if (pendingLead_) {
    DropPendingLead();
    return;
  }
  if (widths_.empty()) return;
  bytes_.resize(bytes_.size() - widths_.back());
  widths_.pop_back();
}

void TypedText::Clear() {
  bytes_.clear();
  widths_.clear();
  pendingLead_ = false;
}

}  // namespace kt
