// The main window's ways to open a movie beside the Open button: Movie > Open Recent, the movies
// opened last (kept with QSettings from run to run), and a movie file dropped on the window. Both
// open the movie by Open's road, closing the open one first as the Close button would.
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QStringList>
#include <QUrl>

#include "app/MainWindow.h"

namespace padloom {
namespace {

// Where the list is kept between runs.
constexpr const char* kRecentKey = "RecentMovies";

// The local movie file that `data` carries, or an empty string when it carries no single one.
QString DroppedMovie(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) {
    return {};
  }
  const QUrl url = data->urls().front();
  const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
  return path.endsWith(QStringLiteral(".smv"), Qt::CaseInsensitive) ? path : QString();
}

}  // namespace

void MainWindow::BuildRecentMenu(QMenu* movie) {
  std::vector<std::string> kept;
  for (const QString& path : QSettings().value(QLatin1String(kRecentKey)).toStringList()) {
    kept.push_back(path.toStdString());
  }
  m_recent = RecentMovies(kept);
  m_mnu_recent = new QMenu(QStringLiteral("Open &Recent"), movie);
  m_mnu_recent->setObjectName(QStringLiteral("mnuRecent"));
  movie->addMenu(m_mnu_recent);
  movie->addSeparator();
  setAcceptDrops(true);
  RenderRecent();
}

void MainWindow::RenderRecent() {
  m_mnu_recent->clear();
  int number = 0;
  for (const std::string& path : m_recent.paths()) {
    ++number;
    const QString shown = QString::fromStdString(path);
    QAction* item = m_mnu_recent->addAction(QStringLiteral("&%1 %2").arg(number).arg(shown));
    item->setData(shown);
    connect(item, &QAction::triggered, this, [this, path] { OpenFromOutside(path); });
  }
  m_mnu_recent->setEnabled(!m_recent.paths().empty());
}

void MainWindow::NoteRecent() {
  if (!m_editor.movie.open() || !m_recent.Add(m_editor.movie.path())) {
    return;
  }
  QStringList kept;
  for (const std::string& path : m_recent.paths()) {
    kept << QString::fromStdString(path);
  }
  QSettings().setValue(QLatin1String(kRecentKey), kept);
  RenderRecent();
}

void MainWindow::OpenFromOutside(const std::string& path) {
  if (m_editor.movie.open()) {
    m_editor.commands.Close();
  }
  OpenAtStart(path);
  if (!m_editor.movie.open() && m_recent.Remove(path)) {
    // A movie that no longer opens leaves the list; the failure was told.
    QStringList kept;
    for (const std::string& left : m_recent.paths()) {
      kept << QString::fromStdString(left);
    }
    QSettings().setValue(QLatin1String(kRecentKey), kept);
    RenderRecent();
  }
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedMovie(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
  }
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QString path = DroppedMovie(event->mimeData());
  if (path.isEmpty()) {
    return;
  }
  event->acceptProposedAction();
  OpenFromOutside(path.toStdString());
}

}  // namespace padloom
