/*
 * Keeps the view's line and the notice apart, each with its tooltip, so that a notice covers the
 * line without losing it. Every change of either goes through Refresh(), which picks the winner
 * anew.
 */
#include "ui/frame/status_line.h"

#include <QLabel>
#include <QStatusBar>

StatusLine::StatusLine(QStatusBar* bar) : pane_(new QLabel(QStringLiteral("就绪"), bar)) {
  pane_->setTextFormat(Qt::PlainText);
  // A long notice is cut, never widens the window.
  pane_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  bar->addWidget(pane_, 1);
}

void StatusLine::ShowViewLine(const QString& text, const QString& details) {
  viewLine_ = text;
  viewDetails_ = details;
  Refresh();
}

void StatusLine::ShowNotice(const QString& text, const QString& details) {
  notice_ = text;
  noticeDetails_ = details;
  Refresh();
}

void StatusLine::RunStarted() {
  if (notice_.isEmpty()) return;
  // noticeDetails_ may stay: it is read only beside a non-empty notice, and ShowNotice() sets
  // both.
  notice_.clear();
  Refresh();
}

void StatusLine::Refresh() {
  const bool notice = !notice_.isEmpty();
  const QString& text = notice ? notice_ : viewLine_;
  pane_->setText(text.isEmpty() ? QStringLiteral("就绪") : text);
  pane_->setToolTip(notice ? noticeDetails_ : viewDetails_);
}
