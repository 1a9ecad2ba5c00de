#pragma once
// The splash window shown while the data files load, when that takes a while.
#include <QWidget>

namespace keyrova::app {

class NowLoading : public QWidget {
    Q_OBJECT
public:
    explicit NowLoading(QWidget *parent = nullptr);
};

} // namespace keyrova::app
