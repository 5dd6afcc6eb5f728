#include "data_modules.h"

#include "core/base/app_exception.h"
#include "core/base/audit_log.h"
#include "core/base/base_data_module.h"
#include "core/program/program.h"
#include "core/database/main_data_module.h"
#include "dm_img.h"
#include "dm_licon.h"

namespace murav {

namespace {

// Runs a creation step; its error goes to the application exception handler and the
// start-up goes on. An immediate end of the program goes through.
template <class Step>
void handled(const Step& step) {
  try {
    step();
  } catch (const program::EndedNow&) {
    throw;
  } catch (...) {
    AppException(std::current_exception());
  }
}

}  // namespace

DataModules::DataModules(const Observer& observer) {
  const auto created = [&observer](QStringView name) {
    if (observer) observer(name);
  };
  // The main data module's connection reads the configuration through the locator, which
  // installs the exception handler; its register datasets translate refused saves.
  installDatabaseErrorHooks();
  dm_ = std::make_unique<Tdm>();
  created(u"Tdm");
  handled([this] { dm_->DataModuleCreate(); });
  img_ = std::make_unique<TDMImg>();
  created(u"TDMImg");
  handled([this] { base_ = std::make_unique<TdmBase>(); });
  dmBase = base_.get();
  created(u"TdmBase");
  handled([this] { newLog_ = std::make_unique<TdmNewLog>(); });
  dmNewLog = newLog_.get();
  created(u"TdmNewLog");
  licon_ = std::make_unique<TdmLicon>();
  dmLicon = licon_.get();
  created(u"TdmLicon");
}

DataModules::~DataModules() {
  if (dmLicon == licon_.get()) dmLicon = nullptr;
  licon_.reset();
  if (dmNewLog == newLog_.get()) dmNewLog = nullptr;
  newLog_.reset();
  if (dmBase == base_.get()) dmBase = nullptr;
  base_.reset();
}

}  // namespace murav
