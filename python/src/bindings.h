// The parts of the varnel Python extension (_varnel), each adding its names to the module.
#pragma once

#include <pybind11/pybind11.h>

namespace varnel::python {

// varnel.Error and its subclasses, made once by AddErrors.
struct Errors {
    pybind11::object Error, LoadError, ExportError, RenderError;
};
const Errors& ModuleErrors();

void AddErrors(pybind11::module_& m);
void AddRecord(pybind11::module_& m);
void AddDecoders(pybind11::module_& decode);
void AddDsp(pybind11::module_& dsp);
void AddRender(pybind11::module_& m);
void AddScan(pybind11::module_& m);

// Raises `type` with `message` in Python.
[[noreturn]] void Raise(const pybind11::object& type, const std::string& message);

}  // namespace varnel::python
