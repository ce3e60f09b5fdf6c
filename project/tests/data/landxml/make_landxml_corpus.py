#!/usr/bin/env python3
"""Writes the LandXML test corpus and the reference points the import is checked against.

Geometry is computed here independently of the program: straights and arcs in closed form, the
clothoid by adaptive high-precision quadrature of (cos θ(s), sin θ(s)) with θ(s) = θ0 + k0·s + (k1−k0)·s²/(2L),
the textbook definition of a clothoid (curvature linear in length). Parabolic vertical curves in
closed form: y = PVI elevation + g·x + (g2 − g1)·(x − L/2)²/(2L) within the curve.
Run: python3 make_landxml_corpus.py (needs python3-mpmath). Points are X north, Y east.
"""
import math
import os
from mpmath import mp, mpf, quad, cos, sin

mp.dps = 30
HERE = os.path.dirname(os.path.abspath(__file__))


def clothoid(x0, y0, az0, k0, k1, length, s):
    """Point at distance s along a clothoid starting at (x0, y0) with azimuth az0 (radians)."""
    c = (mpf(k1) - mpf(k0)) / (2 * mpf(length))
    theta = lambda t: mpf(az0) + mpf(k0) * t + c * t * t
    x = quad(lambda t: cos(theta(t)), [0, s])
    y = quad(lambda t: sin(theta(t)), [0, s])
    return float(mpf(x0) + x), float(mpf(y0) + y), float(theta(mpf(s)))


def element_point(e, s):
    """e = (kind, x0, y0, az0, k0, k1, length); s from the element start."""
    kind, x0, y0, az0, k0, k1, length = e
    if kind == "line":
        return x0 + s * math.cos(az0), y0 + s * math.sin(az0), az0
    return clothoid(x0, y0, az0, k0, k1, length, s)


def chain(x0, y0, az0, parts):
    """parts: (kind, length, radiusStart, radiusEnd, rot); radii None = infinite. Gives elements."""
    elements = []
    x, y, az = x0, y0, az0
    for kind, length, r0, r1, rot in parts:
        sign = 1 if rot == "cw" else -1
        k0 = 0 if r0 is None else sign / r0
        k1 = 0 if r1 is None else sign / r1
        e = (kind, x, y, az, k0, k1, length)
        elements.append((e, r0, r1, rot))
        x, y, az = element_point(e, length)
    return elements


def fmt(v):
    return "%.10f" % v


def pt(x, y):
    return "%s %s" % (fmt(x), fmt(y))


def geometry_xml(elements, scale=1.0):
    """CoordGeom children; coordinates divided by `scale` (metres per file unit)."""
    out = []
    for e, r0, r1, rot in elements:
        kind, x0, y0, az0, k0, k1, length = e
        x1, y1, az1 = element_point(e, length)
        s = lambda v: v / scale
        if kind == "line":
            out.append('      <Line length="%s"><Start>%s</Start><End>%s</End></Line>'
                       % (fmt(s(length)), pt(s(x0), s(y0)), pt(s(x1), s(y1))))
        elif r0 == r1:
            sign = 1 if rot == "cw" else -1
            cx = x0 + r0 * math.cos(az0 + sign * math.pi / 2)
            cy = y0 + r0 * math.sin(az0 + sign * math.pi / 2)
            out.append('      <Curve rot="%s" radius="%s" length="%s" crvType="arc"><Start>%s</Start><Center>%s</Center><End>%s</End></Curve>'
                       % (rot, fmt(s(r0)), fmt(s(length)), pt(s(x0), s(y0)), pt(s(cx), s(cy)), pt(s(x1), s(y1))))
        else:
            # PI: where the start and end tangents meet.
            d = math.cos(az0) * math.sin(az1) - math.sin(az0) * math.cos(az1)
            t = ((x1 - x0) * math.sin(az1) - (y1 - y0) * math.cos(az1)) / d
            px, py = x0 + t * math.cos(az0), y0 + t * math.sin(az0)
            rs = "INF" if r0 is None else fmt(s(r0))
            re_ = "INF" if r1 is None else fmt(s(r1))
            out.append('      <Spiral length="%s" radiusStart="%s" radiusEnd="%s" rot="%s" spiType="clothoid"><Start>%s</Start><PI>%s</PI><End>%s</End></Spiral>'
                       % (fmt(s(length)), rs, re_, rot, pt(s(x0), s(y0)), pt(s(px), s(py)), pt(s(x1), s(y1))))
    return "\n".join(out)


def reference(elements, sta_start, per_element=3):
    rows = []
    station = sta_start
    for e, _, _, _ in elements:
        length = e[6]
        for i in range(1, per_element + 1):
            s = length * i / (per_element + 1)
            x, y, _ = element_point(e, s)
            rows.append("%.6f,%.6f,%.6f" % (station + s, x, y))
        station += length
    x, y, _ = element_point(elements[-1][0], elements[-1][0][6])
    rows.append("%.6f,%.6f,%.6f" % (station, x, y))
    return rows


def write(name, text):
    with open(os.path.join(HERE, name), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


HEADER = '''<?xml version="1.0" encoding="UTF-8"?>
<LandXML xmlns="http://www.landxml.org/schema/LandXML-1.2" version="1.2" date="2026-12-13" time="10:00:00">
  <Units>
    <%s areaUnit="%s" linearUnit="%s" volumeUnit="%s" temperatureUnit="%s" pressureUnit="%s" angularUnit="decimal degrees" directionUnit="decimal degrees"/>
  </Units>
  <Project name="样例"/>
'''
METRIC = HEADER % ("Metric", "squareMeter", "meter", "cubicMeter", "celsius", "milliBars")
FEET = HEADER % ("Imperial", "squareFoot", "foot", "cubicFeet", "fahrenheit", "inHG")

# 1. Straight, spiral, arc, spiral, straight (a right-hand curve), with a profile of parabolic curves,
#    and a surface and points the import leaves out.
az = math.radians(30)
ssas = chain(3456000.0, 512000.0, az, [
    ("line", 150.0, None, None, "cw"),
    ("spiral", 80.0, None, 400.0, "cw"),
    ("spiral", 120.0, 400.0, 400.0, "cw"),
    ("spiral", 80.0, 400.0, None, "cw"),
    ("line", 200.0, None, None, "cw"),
])
pvis = [(1000.0, 100.0, 0), (1150.0, 103.0, 80.0), (1330.0, 99.4, 120.0), (1500.0, 102.8, 60.0), (1630.0, 103.0, 0)]
profile = []
for sta, elev, length in pvis:
    if length:
        profile.append('        <ParaCurve length="%s">%s %s</ParaCurve>' % (fmt(length), fmt(sta), fmt(elev)))
    else:
        profile.append('        <PVI>%s %s</PVI>' % (fmt(sta), fmt(elev)))
write("clothoid_curve.xml", METRIC + '''  <CgPoints><CgPoint name="1">3456000 512000</CgPoint></CgPoints>
  <Alignments name="路线">
    <Alignment name="主线" length="630" staStart="1000">
      <CoordGeom>
%s
      </CoordGeom>
      <Profile name="主线纵断">
        <ProfAlign name="设计线">
%s
        </ProfAlign>
      </Profile>
      <Superelevation staStart="1000" staEnd="1630"/>
    </Alignment>
  </Alignments>
  <Surfaces><Surface name="地面"/></Surfaces>
</LandXML>
''' % (geometry_xml(ssas), "\n".join(profile)))
write("clothoid_curve_points.csv", "\n".join(reference(ssas, 1000.0)) + "\n")


def profile_elevation(s):
    for i in range(1, len(pvis) - 1):
        k, h, length = pvis[i]
        g1 = (h - pvis[i - 1][1]) / (k - pvis[i - 1][0])
        g2 = (pvis[i + 1][1] - h) / (pvis[i + 1][0] - k)
        if abs(s - k) <= length / 2:
            x = s - (k - length / 2)
            return h - g1 * length / 2 + g1 * x + (g2 - g1) * x * x / (2 * length)
    for i in range(len(pvis) - 1):
        (k1, h1, _), (k2, h2, _) = pvis[i], pvis[i + 1]
        if k1 <= s <= k2:
            return h1 + (h2 - h1) * (s - k1) / (k2 - k1)


write("clothoid_curve_elevations.csv",
      "\n".join("%.6f,%.6f" % (s, profile_elevation(s)) for s in [1000, 1050, 1120, 1150, 1175, 1290, 1330, 1360, 1480, 1500, 1525, 1600, 1630]) + "\n")

# 2. A left-hand arc between straights with two chainage breaks (a forward jump and a step back),
#    and a second alignment (a ramp) so the file holds a choice.
broken = chain(2000.0, 3000.0, math.radians(100), [
    ("line", 300.0, None, None, "ccw"),
    ("spiral", 250.0, 600.0, 600.0, "ccw"),
    ("line", 300.0, None, None, "ccw"),
])
ramp = chain(2100.0, 3100.0, math.radians(10), [("line", 50.0, None, None, "cw")])
write("broken_chainage.xml", METRIC + '''  <Alignments name="路线">
    <Alignment name="匝道" length="50" staStart="0">
      <CoordGeom>
%s
      </CoordGeom>
    </Alignment>
    <Alignment name="主线" length="850" staStart="500">
      <CoordGeom>
%s
      </CoordGeom>
      <StaEquation staBack="700" staAhead="720" staInternal="700"/>
      <StaEquation staBack="1100" staAhead="1090" staInternal="1080"/>
    </Alignment>
  </Alignments>
</LandXML>
''' % (geometry_xml(ramp), geometry_xml(broken)))
write("broken_chainage_points.csv", "\n".join(reference(broken, 500.0)) + "\n")

# 3. The same kind of curve in international feet: a straight, a spiral into a right arc.
FOOT = 0.3048
feet = chain(1000.0 * FOOT, 2000.0 * FOOT, math.radians(45), [
    ("line", 100.0 * FOOT, None, None, "cw"),
    ("spiral", 200.0 * FOOT, None, 1000.0 * FOOT, "cw"),
    ("spiral", 300.0 * FOOT, 1000.0 * FOOT, 1000.0 * FOOT, "cw"),
])
write("feet.xml", FEET + '''  <Alignments name="Route">
    <Alignment name="CL" length="600" staStart="100">
      <CoordGeom>
%s
      </CoordGeom>
    </Alignment>
  </Alignments>
</LandXML>
''' % geometry_xml(feet, FOOT))
write("feet_points.csv", "\n".join(reference(feet, 100.0 * FOOT)) + "\n")
