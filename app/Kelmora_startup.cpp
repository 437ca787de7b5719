#include "Kelmora.h"
#include "Ishod.h"
#include "Karta.h"
#include "KelAbot.h"
#include "KelJazik.h"
#include "KelKomp.h"
#include "KelLogo.h"
#include "KelMenu.h"
#include "KelPict.h"
#include "KelSprav.h"
#include "KelSreda.h"
#include "KelTop03.h"
#include "KelUtil.h"
#include "application.h"

void StartKelmora(TApplication& app) {
  Q_INIT_RESOURCE(forms);
  app.Initialize();
  app.Title = QString::fromUtf8(kApplicationTitle);
  app.SetIcon(QStringLiteral(":/forms/icon.png"));
  app.CreateForm(Form1);
  app.CreateForm(Form2);
  app.CreateForm(Form5);
  app.CreateForm(AboutBox);
  app.CreateForm(Form35);
  app.CreateForm(AboutBox2);
  app.CreateForm(AboutBox1);
  app.CreateForm(AboutBox3);
  app.CreateForm(Form36);
  app.CreateForm(Form37);
  app.CreateForm(Form38);
  app.CreateForm(Form59);
}
